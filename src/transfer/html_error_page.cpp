/*
 * Recognises an HTML error page delivered where a file was expected by looking for tag sequences
 * in its first 1000 bytes, and turns that into the user's error text.
 */
#include "transfer/html_error_page.h"

#include "foundation/binary_file.h"
#include "foundation/text_utils.h"

namespace {

constexpr size_t kExamined = 1000;

// Each needle occurs, and after the one before it (first occurrences, without regard to case).
bool InOrder(const std::string& text, std::initializer_list<const char*> needles) {
    int previous = 0;
    for (const char* needle : needles) {
        const int at = PosCI(needle, text);
        // Only first occurrences count, so a "404" before the first "<TITLE" fails even if another
        // one follows the title.
        if (at == 0 || at <= previous) return false;
        previous = at;
    }
    return true;
}

}  // namespace

bool IsHtmlErrorPage(const std::string& fileName, const std::string& data) {
    std::string head = data.substr(0, kExamined);
    if (!fileName.empty()) {
        InputFile file(fileName);
        if (file.IsOpen()) {
            // The file's bytes replace data entirely, and head is cut to what was actually read.
            head.assign(kExamined, '\0');
            head.resize(file.ReadAt(0, head.data(), kExamined));
        }
    }
    return InOrder(head, {"<TITLE", "404", "</TITLE>"}) || InOrder(head, {"<HTML>", "<HEAD>", "<TITLE>", "</TITLE>"});
}

void ExplainHtmlErrorPage(const std::string& fileName, const std::string& data, const std::string& url,
                          const std::string& fallback, bool serverHint, std::string& message) {
    if (IsHtmlErrorPage(fileName, data)) {
        message = "<B>404 File Not Found...</B><P><P>URL:  " + url + "." +
                  "<P><P>Please make sure the file is available and access is allowed to this file.";
        // The IIS hint looks only at data, not at the file that IsHtmlErrorPage read.
        if (serverHint && PosCI("IIS", data) > 0)
            message += "<P><P>If you are using an IIS webserver you must define appropriate MIME-Types.";
    } else if (!fallback.empty()) {
        message = fallback;
    }
}
