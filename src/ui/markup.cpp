/*
 * Turns message-box mark-up into plain text and a list of bold character ranges.
 */
#include "ui/markup.h"

#include "foundation/text_utils.h"

MarkupText ConvertMarkup(const std::string& text) {
    MarkupText result;
    std::string& plain = result.Plain;
    plain = ReplaceAll(text, "\\\\n", "\r\n");
    plain = ReplaceAll(plain, "\\\\t", "\t");
    plain = ReplaceAllCI(plain, "<P>", "\r\n");
    plain = ReplaceAllCI(plain, "<T>", "\t");
    if (StartsWith("<<b>", plain, true)) plain.erase(0, 1);

    // PosCI's positions count from 1, with 0 meaning not found, as open - 1 shows. For example,
    // "a<B>bc</B>d" finds open 2 and start 1, becomes "abc</B>d", finds close 4 and end 3, and
    // yields "abcd" with bold span {1, 3}.
    for (int open = PosCI("<B>", plain); open > 0; open = PosCI("<B>", plain)) {
        int start = open - 1;
        plain.erase(static_cast<size_t>(start), 3);
        int close = PosCI("</B>", plain);
        if (close > 0 && close - 1 >= start) {
            int end = close - 1;
            plain.erase(static_cast<size_t>(end), 4);
            result.Bold.push_back({start, end});
        }
    }
    plain = ReplaceAllCI(plain, "</B>", "");
    return result;
}
