// What the rich message box decides without touching a window: its buttons, default button,
// keyboard choices, title line and sizes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/function_ref.h"
#include "lang/language_defaults.h"

constexpr char kBoxTitleList[] = "|Error|Attention|Confirm|";

// The style bits the box understands. All but kBoxNoClose have the numbers of the system's
// message-box styles, so callers may hand over either.
// Which buttons (low four bits; see ButtonsForFlags).
constexpr uint32_t kBoxButtonSetMask = 0x0000000F;
constexpr uint32_t kBoxButtonsOk = 0x0;
constexpr uint32_t kBoxButtonsOkCancel = 0x1;
constexpr uint32_t kBoxButtonsAbortRetryIgnore = 0x2;
constexpr uint32_t kBoxButtonsYesNoCancel = 0x3;
constexpr uint32_t kBoxButtonsYesNo = 0x4;
constexpr uint32_t kBoxButtonsRetryCancel = 0x5;
// Which icon; none of these shows the program's own.
constexpr uint32_t kBoxIconMask = 0x000000F0;
constexpr uint32_t kBoxIconError = 0x10;
constexpr uint32_t kBoxIconQuestion = 0x20;
constexpr uint32_t kBoxIconWarning = 0x30;
constexpr uint32_t kBoxIconInformation = 0x40;
// The default button's slot (bits 8..11).
constexpr uint32_t kBoxDefaultButtonMask = 0x00000F00;
constexpr int kBoxDefaultButtonShift = 8;
constexpr uint32_t BoxDefaultButton(int slot) {
    return (static_cast<uint32_t>(slot) << kBoxDefaultButtonShift) & kBoxDefaultButtonMask;
}
constexpr uint32_t kBoxRightAligned = 0x00080000;
constexpr uint32_t kBoxRtlReading = 0x00100000;
// The box's own: the close box in the title bar is greyed.
constexpr uint32_t kBoxNoClose = 0x10000000;
// Given to every box: task-modal, set to the foreground, topmost.
constexpr uint32_t kBoxAlwaysAdded = 0x00052000;

struct BoxButton {
    std::string Caption;
    int CommandId;
};

// The buttons of the flags' button set (low four bits), in slot order, captions from the list
// (OK, Cancel, Yes, No, Abort, Retry, Ignore). An unknown set shows OK alone.
std::vector<BoxButton> ButtonsForFlags(uint32_t flags, const std::string& buttonList);
// Slot index taken modulo the count, negative indexes wrapping from the end.
int WrapButtonIndex(int index, int count);
// The default slot named by the flags (bits 8..11).
int DefaultButtonIndex(uint32_t flags, int count);
// The character after the first "&", or the first character; 0 for an empty caption.
char HotLetter(const std::string& caption);
// Alt + character: the first slot whose caption's second character is it (or its upper case);
// -1 when none.
int AltKeyChoice(const std::vector<BoxButton>& buttons, char typed);
// A letter key: the last slot whose hot letter, upper-cased, is the key; -1 when none.
int LetterKeyChoice(const std::vector<BoxButton>& buttons, char key);
// The slot after (forward) or before the focused one, cyclically; focused -1 means none:
// forward gives the first, backward the last.
int NeighbourButton(int focused, int count, bool forward);

// How a box shows: titled puts the title in bold as a first line (upper-cased when it is one of
// the default titles), plain shows the text alone, no-close greys the close box.
enum BoxSelector { kSelectorTitled = 0, kSelectorPlain = 1, kSelectorNoClose = 2 };

// The text and flags that the entry points hand to the box, by selector; charsets 177 and 178
// read right to left.
std::string BoxTextForSelector(int selector, const std::string& text, const std::string& title);
uint32_t BoxFlagsFor(int selector, int charset, uint32_t flags);

// Width and height of the text control: each line piece counts w + 10 wide (at most 600 in
// all) and (w div 600 + 1) lines high. `widthOf` measures a piece in pixels.
struct TextSize {
    int Width = 0;
    int Height = 0;
};
TextSize MeasureBoxText(const std::string& plain, int lineHeight, FunctionRef<int(const std::string&)> widthOf);

// Outer size of the box for a control size and the system frame and caption metrics.
TextSize BoxOuterSize(TextSize control, int frameWidth, int frameHeight, int captionHeight);
// Where the control goes in a client area of W x H: x, y and its stretched height.
struct ControlPlace {
    int X = 0, Y = 0, Height = 0;
};
ControlPlace ControlPlaceIn(int clientWidth, int clientHeight, TextSize control);
