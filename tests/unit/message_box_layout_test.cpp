// The rich message box's decisions: buttons, default button, keys, title line, sizes.
#include <gtest/gtest.h>

#include "ui/markup.h"
#include "ui/message_box_layout.h"

namespace {

// Joins each caption with its command id, so a button set compares as one list of texts.
std::vector<std::string> Captions(const std::vector<BoxButton>& buttons) {
    std::vector<std::string> captions;
    for (const BoxButton& b : buttons) captions.push_back(b.Caption + "=" + std::to_string(b.CommandId));
    return captions;
}

// A bar-separated caption list; the keys test shows Yes, No and Cancel taking Ja, Nein and
// Abbrechen, none of which has an ampersand.
const char kGerman[] = "|OK|Abbrechen|Ja|Nein|Abbrechen|Wiederholen|Ignorieren|";

}  // namespace

TEST(MessageBoxButtons, SetsOrderAndCommandIds) {
    struct {
        uint32_t flags;
        std::vector<std::string> expected;
    } cases[] = {
        {kBoxButtonsOk, {"&OK=1"}},
        {kBoxButtonsOkCancel, {"&OK=1", "&Cancel=2"}},
        {kBoxButtonsAbortRetryIgnore, {"&Abort=3", "&Retry=4", "&Ignore=5"}},
        {kBoxButtonsYesNoCancel | kBoxIconQuestion, {"&Yes=6", "&No=7", "&Cancel=2"}},
        {kBoxButtonsYesNo | kBoxIconQuestion, {"&Yes=6", "&No=7"}},
        {kBoxButtonsRetryCancel, {"&Retry=4", "&Cancel=2"}},
    };
    // The command ids are the usual Windows dialog results: OK 1, Cancel 2, Abort 3, Retry 4,
    // Ignore 5, Yes 6 and No 7.
    for (const auto& c : cases) EXPECT_EQ(Captions(ButtonsForFlags(c.flags, kDefaultButtonList)), c.expected) << c.flags;
}

TEST(MessageBoxButtons, DefaultIndexWrapsAndArrowsCycle) {
    EXPECT_EQ(DefaultButtonIndex(kBoxButtonsYesNoCancel, 3), 0);
    EXPECT_EQ(DefaultButtonIndex(kBoxButtonsYesNoCancel | BoxDefaultButton(3), 3), 0);  // index 3 of three wraps to Yes
    EXPECT_EQ(DefaultButtonIndex(kBoxButtonsYesNoCancel | BoxDefaultButton(2), 3), 2);
    // With a single button, a requested default of 1 wraps back to index 0.
    EXPECT_EQ(DefaultButtonIndex(kBoxButtonsOk | BoxDefaultButton(1), 1), 0);
    EXPECT_EQ(WrapButtonIndex(-1, 3), 2);
    EXPECT_EQ(NeighbourButton(0, 3, false), 2) << "Left from Yes goes to Cancel";
    EXPECT_EQ(NeighbourButton(2, 3, true), 0);
    // An index of -1, as when no button has the focus, goes to the first button rightwards and to
    // the last one leftwards.
    EXPECT_EQ(NeighbourButton(-1, 3, true), 0);
    EXPECT_EQ(NeighbourButton(-1, 3, false), 2);
}

TEST(MessageBoxKeys, HotLettersWithAndWithoutAmpersand) {
    std::vector<BoxButton> yesNoCancel = ButtonsForFlags(kBoxButtonsYesNoCancel, kGerman);  // Ja, Nein, Abbrechen
    // Without an ampersand, the first letter of the caption is the hot letter, matched without
    // regard to case.
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'J'), 0);
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'n'), 1);
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'A'), 2);
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'X'), -1);
    std::vector<BoxButton> same = {{"&Save", 1}, {"&Skip", 2}};
    EXPECT_EQ(LetterKeyChoice(same, 'S'), 1) << "the last match wins";
    EXPECT_EQ(HotLetter("Re&try"), 't');
    EXPECT_EQ(HotLetter(""), '\0');
    // Alt + letter reads the second character of the caption, the first slot winning.
    std::vector<BoxButton> english = ButtonsForFlags(kBoxButtonsYesNoCancel, kDefaultButtonList);
    EXPECT_EQ(AltKeyChoice(english, 'n'), 1);
    EXPECT_EQ(AltKeyChoice(english, 'Y'), 0);
    EXPECT_EQ(AltKeyChoice(same, 's'), 0);
    EXPECT_EQ(AltKeyChoice(english, 'q'), -1);
}

TEST(MessageBoxEntry, TitleLineAndFlags) {
    MarkupText error = ConvertMarkup(BoxTextForSelector(0, "Disk full.", "Error"));
    // Selector 0 puts the title on a line of its own, followed by an empty line, and adds a break
    // after the text; "Error" becomes a bold "ERROR" from 0 to 5, while "Fehler" stays as written.
    EXPECT_EQ(error.Plain, "ERROR\r\n\r\nDisk full.\r\n");
    EXPECT_EQ(error.Bold, (std::vector<BoldSpan>{{0, 5}}));
    EXPECT_EQ(ConvertMarkup(BoxTextForSelector(0, "x", "Fehler")).Plain, "Fehler\r\n\r\nx\r\n");
    EXPECT_EQ(BoxTextForSelector(1, "x", "Error"), "x");
    // 177 and 178 add right alignment and right-to-left reading, selector 2 also adds kBoxNoClose,
    // and kBoxAlwaysAdded is present in every result.
    EXPECT_EQ(BoxFlagsFor(0, 0, kBoxIconError), kBoxIconError | kBoxAlwaysAdded);
    EXPECT_EQ(BoxFlagsFor(0, 177, kBoxIconError), kBoxIconError | kBoxRightAligned | kBoxRtlReading | kBoxAlwaysAdded);
    EXPECT_EQ(BoxFlagsFor(2, 178, kBoxButtonsYesNo | kBoxIconQuestion),
              kBoxButtonsYesNo | kBoxIconQuestion | kBoxRightAligned | kBoxRtlReading | kBoxNoClose | kBoxAlwaysAdded);
}

// Callers hand over the system's message-box numbers, so the names must keep them.
TEST(MessageBoxEntry, StyleBitsAreTheSystemNumbers) {
    struct {
        uint32_t named, number;
    } cases[] = {{kBoxButtonsOk, 0x0},         {kBoxButtonsOkCancel, 0x1},   {kBoxButtonsAbortRetryIgnore, 0x2},
                 {kBoxButtonsYesNoCancel, 0x3}, {kBoxButtonsYesNo, 0x4},      {kBoxButtonsRetryCancel, 0x5},
                 {kBoxButtonSetMask, 0xF},      {kBoxIconError, 0x10},        {kBoxIconQuestion, 0x20},
                 {kBoxIconWarning, 0x30},       {kBoxIconInformation, 0x40},  {kBoxIconMask, 0xF0},
                 {BoxDefaultButton(0), 0x0},    {BoxDefaultButton(1), 0x100}, {BoxDefaultButton(3), 0x300},
                 {kBoxDefaultButtonMask, 0xF00}, {kBoxRightAligned, 0x80000}, {kBoxRtlReading, 0x100000},
                 {kBoxNoClose, 0x10000000},     {kBoxAlwaysAdded, 0x52000}};
    for (const auto& c : cases) EXPECT_EQ(c.named, c.number);
}

TEST(MessageBoxLayout, MeasuresLinesAndLimitsTheWidth) {
    auto tenPerChar = [](const std::string& piece) { return static_cast<int>(piece.size()) * 10; };
    // The width is the widest line plus 10: "abcdef" at 60 gives 70, and the empty text measured
    // as one blank of 10 gives 20. The height is 13 per line.
    TextSize two = MeasureBoxText("abc\r\nabcdef", 13, tenPerChar);
    EXPECT_EQ(two.Width, 70);
    EXPECT_EQ(two.Height, 26);
    TextSize empty = MeasureBoxText("", 13, tenPerChar);  // measured as one blank
    EXPECT_EQ(empty.Width, 20);
    EXPECT_EQ(empty.Height, 13);
    EXPECT_EQ(MeasureBoxText("abc\r\n", 13, tenPerChar).Height, 13) << "an empty last piece is skipped";
    TextSize wide = MeasureBoxText(std::string(130, 'x'), 13, tenPerChar);  // 1300 pixels: three lines
    // The width is held to 600, and 1300 pixels of text need three such lines, 39 pixels in all.
    EXPECT_EQ(wide.Width, 600);
    EXPECT_EQ(wide.Height, 39);

    TextSize small = BoxOuterSize({100, 26}, 4, 4, 18);
    EXPECT_EQ(small.Width, 360);  // 100 + 54 + 128 + 8 = 290, at least 360
    // A text this small gets 128 extra pixels of width and 90 of height, where the large one gets
    // 64 of each.
    EXPECT_EQ(small.Height, 26 + 36 + 90 + 8 + 18);
    TextSize large = BoxOuterSize({600, 52}, 4, 4, 18);
    EXPECT_EQ(large.Width, 600 + 54 + 64 + 8);
    EXPECT_EQ(large.Height, 52 + 36 + 64 + 8 + 18);
    ControlPlace place = ControlPlaceIn(400, 150, {100, 26});
    // With a 400 by 150 area and a 100 by 26 control, X is 54 + 123 = 177, Y is (150 - 36 - 26) /
    // 2 = 44, and the height is 150 - 44 - 39 = 67.
    EXPECT_EQ(place.X, 54 + (400 - 54 - 100) / 2);
    EXPECT_EQ(place.Y, (150 - 36 - 26) / 2);
    EXPECT_EQ(place.Height, 150 - place.Y - 39);
}
