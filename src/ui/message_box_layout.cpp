/*
 * Holds the message box's window-free rules: which buttons a flag set gives and their captions
 * from a list, which button is the default, how typed keys and arrow keys choose a button, how a
 * title is wrapped into the text, and how big the text, the window and the text control are. Each
 * function takes plain values and returns plain values, so the box code only measures text and
 * applies the results.
 */
#include "ui/message_box_layout.h"

#include <algorithm>
#include <cctype>

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

struct SetEntry {
    int Items[3];
    int Ids[3];
    int Count;
};

// Button sets kBoxButtonsOk..kBoxButtonsRetryCancel: list items and command identifiers per slot.
constexpr SetEntry kButtonSets[] = {
    {{0, 0, 0}, {1, 0, 0}, 1},   // OK
    {{0, 1, 0}, {1, 2, 0}, 2},   // OK, Cancel
    {{4, 5, 6}, {3, 4, 5}, 3},   // Abort, Retry, Ignore
    {{2, 3, 1}, {6, 7, 2}, 3},   // Yes, No, Cancel
    {{2, 3, 0}, {6, 7, 0}, 2},   // Yes, No
    {{5, 1, 0}, {4, 2, 0}, 2},   // Retry, Cancel
};

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

std::vector<BoxButton> ButtonsForFlags(uint32_t flags, const std::string& buttonList) {
    uint32_t set = flags & kBoxButtonSetMask;
    // Set values of 6 and above fall back to the OK set.
    const SetEntry& entry = kButtonSets[set < 6 ? set : 0];
    std::vector<BoxButton> buttons;
    for (int slot = 0; slot < entry.Count; ++slot)
        buttons.push_back({SUB::Item(buttonList, entry.Items[slot], ""), entry.Ids[slot]});
    return buttons;
}

int WrapButtonIndex(int index, int count) {
    if (count <= 0) return 0;
    // Handles negative indexes: -1 with 3 buttons gives -1 % 3 = -1, then 2. With no buttons the
    // result is 0.
    index %= count;
    return index < 0 ? index + count : index;
}

int DefaultButtonIndex(uint32_t flags, int count) {
    return WrapButtonIndex(static_cast<int>((flags & kBoxDefaultButtonMask) >> kBoxDefaultButtonShift), count);
}

char HotLetter(const std::string& caption) {
    size_t amp = caption.find('&');
    if (amp != std::string::npos && amp + 1 < caption.size()) return caption[amp + 1];
    return caption.empty() ? '\0' : caption[0];
}

int AltKeyChoice(const std::vector<BoxButton>& buttons, char typed) {
    int chosen = -1;
    // Third, second, first in turn: the earliest slot that matches wins.
    for (int slot = static_cast<int>(buttons.size()) - 1; slot >= 0; --slot) {
        const std::string& caption = buttons[slot].Caption;
        // The second character of the caption is compared, so "&Yes" matches 'Y' or 'y'.
        if (caption.size() >= 2 && (caption[1] == typed || caption[1] == Upper(typed))) chosen = slot;
    }
    return chosen;
}

int LetterKeyChoice(const std::vector<BoxButton>& buttons, char key) {
    int chosen = -1;
    // Compared without letter case; when several captions match, the later slot overwrites the
    // earlier, so the last slot wins.
    for (int slot = 0; slot < static_cast<int>(buttons.size()); ++slot)
        if (Upper(HotLetter(buttons[slot].Caption)) == Upper(key)) chosen = slot;
    return chosen;
}

int NeighbourButton(int focused, int count, bool forward) {
    if (count <= 0) return 0;
    // With nothing focused, forward starts at the first button and backward at the last.
    if (focused < 0) return forward ? 0 : count - 1;
    return WrapButtonIndex(focused + (forward ? 1 : -1), count);
}

std::string BoxTextForSelector(int selector, const std::string& text, const std::string& title) {
    if (selector != kSelectorTitled) return text;
    std::string shown = SUB::HasItem(kBoxTitleList, title, false) ? UpperCaseAscii(title) : title;
    return "<<b>" + shown + "</b><P><P>" + text + "<P>";
}

uint32_t BoxFlagsFor(int selector, int charset, uint32_t flags) {
    // Charset 177 or 178 adds right alignment and right-to-left reading.
    if (charset == 177 || charset == 178) flags |= kBoxRightAligned | kBoxRtlReading;
    if (selector == kSelectorNoClose) flags |= kBoxNoClose;
    return flags | kBoxAlwaysAdded;
}

TextSize MeasureBoxText(const std::string& plain, int lineHeight,
                        FunctionRef<int(const std::string&)> widthOf) {
    constexpr int kTextLimit = 600;
    std::string text = plain.empty() ? " " : plain;
    TextSize size;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool last = end == std::string::npos;
        // A trailing empty piece after a final line break adds no line. Empty text is measured as
        // a single blank, so it still takes one line.
        if (!(last && piece.empty())) {
            int w = widthOf(piece);
            size.Width = std::max(size.Width, w + 10);
            // Each 600 pixels of width adds a wrapped line. For example, with widths 100 and 1300
            // and a line height of 13, the height is 13 + 3 x 13 = 52, and the width is capped
            // from 1310 to 600.
            size.Height += (w / kTextLimit + 1) * lineHeight;
        }
        if (last) break;
        start = end + 2;
    }
    size.Width = std::min(kTextLimit, size.Width);
    return size;
}

TextSize BoxOuterSize(TextSize control, int frameWidth, int frameHeight, int captionHeight) {
    // Narrow or short text gets wider margins. For example, a 150 x 26 control with frame 3, 3 and
    // caption 22 gives h 64 and v 45, so the width is max(360, 338) = 360 and the height is 26 +
    // 36 + 90 + 6 + 22 = 180.
    int h = control.Width < 200 ? 64 : 32;
    int v = control.Height < 39 ? 45 : 32;
    TextSize box;
    box.Width = std::max(360, control.Width + 54 + 2 * h + 2 * frameWidth);
    box.Height = control.Height + 36 + 2 * v + 2 * frameHeight + captionHeight;
    return box;
}

ControlPlace ControlPlaceIn(int clientWidth, int clientHeight, TextSize control) {
    ControlPlace place;
    // The text is centred beside a 54-pixel left column and above a 36-pixel strip. For example, a
    // 354 x 150 client with a 150 x 26 control gives X 129, Y 44 and a height reaching 39 pixels
    // above the bottom, 67.
    place.X = 54 + (clientWidth - 54 - control.Width) / 2;
    place.Y = (clientHeight - 36 - control.Height) / 2;
    place.Height = clientHeight - place.Y - 39;
    return place;
}
