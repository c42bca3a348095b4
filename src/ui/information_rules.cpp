/*
 * Holds the dialog's window-free decisions: trimming and vetting links before they reach the
 * shell, choosing the text face, and computing child positions from the client size, so that the
 * dialog code only applies the results.
 */
#include "ui/information_rules.h"

#include "foundation/text_utils.h"

namespace {

constexpr int kBandHeight = 43;
constexpr int kButtonWidth = 160, kButtonHeight = 25;
constexpr int kButtonFromBottom = 33;
constexpr int kTextLeft = 3;

// Bytes 0 to 32 and 127. The unsigned cast keeps bytes of 128 and above out of this set.
bool IsBlankControlOrDelete(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
}

}  // namespace

std::string TrimmedLink(const std::string& link) {
    size_t start = 0, end = link.size();
    while (start < end && IsBlankControlOrDelete(link[start])) ++start;
    while (end > start && IsBlankControlOrDelete(link[end - 1])) --end;
    return link.substr(start, end - start);
}

std::string LinkRefusal(const std::string& link) {
    const std::string trimmed = TrimmedLink(link);
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (trimmed.size() > prefix.size() && StartsWith(prefix, trimmed, true)) {
            // A blank or control character inside would let the shell read more than the address.
            for (char c : trimmed)
                if (IsBlankControlOrDelete(c) || c == '"') return "the link holds a blank, a quote or a control character";
            return "";
        }
    }
    return "the link is no http:// or https:// address";
}

std::string InformationTextFace(const std::string& fontName) {
    return fontName.empty() || fontName == "Tahoma" ? "Verdana" : fontName;
}

InformationLayout LayOutInformation(int clientWidth, int clientHeight, bool hasLink) {
    InformationLayout layout;
    // For example, a 360 x 320 client with a link gives text {3, 0, 357, 277}, a button at (100,
    // 287) and BandTop 277.
    layout.Text = {kTextLeft, 0, clientWidth - kTextLeft, clientHeight - (hasLink ? kBandHeight : 0)};
    layout.Button = {(clientWidth - kButtonWidth) / 2, clientHeight - kButtonFromBottom, kButtonWidth, kButtonHeight};
    layout.BandTop = clientHeight - kBandHeight;
    return layout;
}
