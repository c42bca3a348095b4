// The rich message box's decisions: buttons, default button, keys, title line, sizes.
#include <gtest/gtest.h>

#include "ui/markup.h"
#include "ui/message_box_layout.h"

namespace {

std::vector<std::string> Captions(const std::vector<BoxButton>& buttons) {
    std::vector<std::string> captions;
    for (const BoxButton& b : buttons) captions.push_back(b.Caption + "=" + std::to_string(b.CommandId));
    return captions;
}

const char kGerman[] = "|OK|Abbrechen|Ja|Nein|Abbrechen|Wiederholen|Ignorieren|";

}  // namespace

TEST(MessageBoxButtons, SetsOrderAndCommandIds) {
    struct {
        uint32_t flags;
        std::vector<std::string> expected;
    } cases[] = {
        {0x0, {"&OK=1"}},
        {0x1, {"&OK=1", "&Cancel=2"}},
        {0x2, {"&Abort=3", "&Retry=4", "&Ignore=5"}},
        {0x23, {"&Yes=6", "&No=7", "&Cancel=2"}},
        {0x24, {"&Yes=6", "&No=7"}},
        {0x5, {"&Retry=4", "&Cancel=2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Captions(ButtonsForFlags(c.flags, kDefaultButtonList)), c.expected) << c.flags;
}

TEST(MessageBoxButtons, DefaultIndexWrapsAndArrowsCycle) {
    EXPECT_EQ(DefaultButtonIndex(0x003, 3), 0);
    EXPECT_EQ(DefaultButtonIndex(0x303, 3), 0);  // index 3 of three buttons wraps to Yes
    EXPECT_EQ(DefaultButtonIndex(0x203, 3), 2);
    EXPECT_EQ(DefaultButtonIndex(0x100, 1), 0);
    EXPECT_EQ(WrapButtonIndex(-1, 3), 2);
    EXPECT_EQ(NeighbourButton(0, 3, false), 2) << "Left from Yes goes to Cancel";
    EXPECT_EQ(NeighbourButton(2, 3, true), 0);
    EXPECT_EQ(NeighbourButton(-1, 3, true), 0);
    EXPECT_EQ(NeighbourButton(-1, 3, false), 2);
}

TEST(MessageBoxKeys, HotLettersWithAndWithoutAmpersand) {
    std::vector<BoxButton> yesNoCancel = ButtonsForFlags(0x3, kGerman);  // Ja, Nein, Abbrechen
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'J'), 0);
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'n'), 1);
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'A'), 2);
    EXPECT_EQ(LetterKeyChoice(yesNoCancel, 'X'), -1);
    std::vector<BoxButton> same = {{"&Save", 1}, {"&Skip", 2}};
    EXPECT_EQ(LetterKeyChoice(same, 'S'), 1) << "the last match wins";
    EXPECT_EQ(HotLetter("Re&try"), 't');
    EXPECT_EQ(HotLetter(""), '\0');
    // Alt + letter reads the second character of the caption, the first slot winning.
    std::vector<BoxButton> english = ButtonsForFlags(0x3, kDefaultButtonList);
    EXPECT_EQ(AltKeyChoice(english, 'n'), 1);
    EXPECT_EQ(AltKeyChoice(english, 'Y'), 0);
    EXPECT_EQ(AltKeyChoice(same, 's'), 0);
    EXPECT_EQ(AltKeyChoice(english, 'q'), -1);
}

TEST(MessageBoxEntry, TitleLineAndFlags) {
    MarkupText error = ConvertMarkup(BoxTextForSelector(0, "Disk full.", "Error"));
    EXPECT_EQ(error.Plain, "ERROR\r\n\r\nDisk full.\r\n");
    EXPECT_EQ(error.Bold, (std::vector<BoldSpan>{{0, 5}}));
    EXPECT_EQ(ConvertMarkup(BoxTextForSelector(0, "x", "Fehler")).Plain, "Fehler\r\n\r\nx\r\n");
    EXPECT_EQ(BoxTextForSelector(1, "x", "Error"), "x");
    EXPECT_EQ(BoxFlagsFor(0, 0, 0x10), 0x00052010u);
    EXPECT_EQ(BoxFlagsFor(0, 177, 0x10), 0x001D2010u);
    EXPECT_EQ(BoxFlagsFor(2, 178, 0x24), 0x101D2024u);
}

TEST(MessageBoxLayout, MeasuresLinesAndLimitsTheWidth) {
    auto tenPerChar = [](const std::string& piece) { return static_cast<int>(piece.size()) * 10; };
    TextSize two = MeasureBoxText("abc\r\nabcdef", 13, tenPerChar);
    EXPECT_EQ(two.Width, 70);
    EXPECT_EQ(two.Height, 26);
    TextSize empty = MeasureBoxText("", 13, tenPerChar);  // measured as one blank
    EXPECT_EQ(empty.Width, 20);
    EXPECT_EQ(empty.Height, 13);
    EXPECT_EQ(MeasureBoxText("abc\r\n", 13, tenPerChar).Height, 13) << "an empty last piece is skipped";
    TextSize wide = MeasureBoxText(std::string(130, 'x'), 13, tenPerChar);  // 1300 pixels: three lines
    EXPECT_EQ(wide.Width, 600);
    EXPECT_EQ(wide.Height, 39);

    TextSize small = BoxOuterSize({100, 26}, 4, 4, 18);
    EXPECT_EQ(small.Width, 360);  // 100 + 54 + 128 + 8 = 290, at least 360
    EXPECT_EQ(small.Height, 26 + 36 + 90 + 8 + 18);
    TextSize large = BoxOuterSize({600, 52}, 4, 4, 18);
    EXPECT_EQ(large.Width, 600 + 54 + 64 + 8);
    EXPECT_EQ(large.Height, 52 + 36 + 64 + 8 + 18);
    ControlPlace place = ControlPlaceIn(400, 150, {100, 26});
    EXPECT_EQ(place.X, 54 + (400 - 54 - 100) / 2);
    EXPECT_EQ(place.Y, (150 - 36 - 26) / 2);
    EXPECT_EQ(place.Height, 150 - place.Y - 39);
}
