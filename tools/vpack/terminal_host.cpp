/*
 * Implements the extraction host on a terminal. Progress keeps a range and a position and redraws
 * a fixed-width bar on the bar stream. AskForDisk and ShowError first call FinishBar, so their
 * text starts on a fresh line rather than after the bar. Disk requests are answered from the
 * answers stream. Message texts lose their mark-up and are escaped by PlainText before they are
 * printed.
 */
#include "terminal_host.h"

#include <algorithm>
#include <string>

#include "package/package_description.h"
#include "ui/markup.h"

namespace {

// Width of the bar in characters, excluding the brackets and the count.
constexpr int kBarWidth = 40;

// Box texts use the message-box mark-up; the terminal shows them plain, one line per break.
// Any other control byte (from a record's name, say) is shown escaped, never sent raw.
std::string PlainText(const std::string& text) {
    const std::string plain = ConvertMarkup(text).Plain;
    std::string out;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A CR LF pair becomes a single newline, and the ++i skips the LF. Tabs are kept, and
        // every other byte passes through Printable on its own.
        if (plain.compare(i, 2, "\r\n") == 0) {
            out += '\n';
            ++i;
        } else {
            out += plain[i] == '\t' ? std::string("\t") : Printable(plain.substr(i, 1));
        }
    }
    return out;
}

}  // namespace

TerminalHost::TerminalHost(std::FILE* bar, std::FILE* answers, bool verbose)
    : bar_(bar), answers_(answers), verbose_(verbose) {}

void TerminalHost::Progress(ExtractProgressKind kind, int64_t count, int64_t step, int64_t position) {
    // kSetUp sets the range and starting position. Every other kind advances by step, but by at
    // least 1, so a zero or negative step still moves the bar.
    if (kind == ExtractProgressKind::kSetUp) {
        range_ = count;
        position_ = position;
    } else {
        position_ += std::max<int64_t>(step, 1);
    }
    DrawBar();
}

void TerminalHost::DrawBar() {
    // With no bar stream or no range, nothing is drawn and drawn_ stays unchanged.
    if (!bar_ || range_ <= 0) return;
    // The position is clamped to the range. For example, range 200 and position 50 give 50 * 40 /
    // 200 = 10 '#' followed by 30 blanks.
    int64_t shown = std::min(position_, range_);
    int filled = static_cast<int>(shown * kBarWidth / range_);
    // The leading carriage return makes each draw overwrite the previous one on the same line.
    std::fprintf(bar_, "\r[%s%s] %lld/%lld", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, ' ').c_str(), static_cast<long long>(shown),
                 static_cast<long long>(range_));
    std::fflush(bar_);
    drawn_ = true;
}

void TerminalHost::FinishBar() {
    // A newline is written only if the bar was drawn since the last FinishBar, so repeated calls
    // add no blank lines.
    if (drawn_) std::fputc('\n', bar_);
    drawn_ = false;
}

void TerminalHost::DebugLine(const std::string& text) {
    if (verbose_) std::fprintf(stderr, "%s\n", Printable(text).c_str());
}

bool TerminalHost::AskForDisk(const std::string& text, const std::string& caption, const std::string&, int) {
    FinishBar();
    std::fprintf(stderr, "%s: %s\nPress Enter to continue, or type c and Enter to cancel: ", caption.c_str(),
                 PlainText(text).c_str());
    std::fflush(stderr);
    char line[256];
    // No answers stream, end of input or a read error all count as cancel. A line starting with c
    // or C cancels; anything else, an empty line included, continues.
    if (!answers_ || !std::fgets(line, sizeof line, answers_)) return false;
    return line[0] != 'c' && line[0] != 'C';
}

void TerminalHost::ShowError(const std::string& text) {
    FinishBar();
    std::fprintf(stderr, "vpack extract: %s\n", PlainText(text).c_str());
}
