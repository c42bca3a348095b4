/*
 * Tests the rules of the information window: which links may be opened, how a link is trimmed,
 * which font face the text uses, and where the text, band and button are placed.
 */
#include "ui/information_rules.h"

#include <gtest/gtest.h>

TEST(InformationRules, OnlyWebAddressesAreOpened) {
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"http://example.com/download", true},
        {"HTTPS://example.com/x?y=1", true},
        {" \t\r\nhttps://example.com/\r\n", true},  // trimmed first
        {"http://", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"calc.exe", false},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"ms-settings:", false},
        {"http://example.com/a b", false},
        {"http://example.com/\"x", false},
        {"", false},
    };
    // An empty refusal means the link may be opened; besides the scheme check, the cases refuse an
    // address with nothing after "//", with a space or with a quote.
    for (const auto& c : cases) EXPECT_EQ(LinkRefusal(c.link).empty(), c.opened) << c.link;
    EXPECT_EQ(LinkRefusal("calc.exe"), "the link is no http:// or https:// address");
}

TEST(InformationRules, TrimmingTakesBlanksAndControlCharacters) {
    // Control characters such as 0x01, 0x1F and 0x7F are stripped from both ends along with
    // blanks.
    EXPECT_EQ(TrimmedLink("\x01 \thttp://a/\x7f \x1f"), "http://a/");
    EXPECT_EQ(TrimmedLink(" \r\n "), "");
}

TEST(InformationRules, TheTextIsInVerdanaUnlessAnotherFontThanTahomaIsNamed) {
    EXPECT_EQ(InformationTextFace("Tahoma"), "Verdana");
    EXPECT_EQ(InformationTextFace(""), "Verdana");
    EXPECT_EQ(InformationTextFace("tahoma"), "tahoma") << "compared exactly";
    EXPECT_EQ(InformationTextFace("Arial"), "Arial");
}

TEST(InformationRules, TheBandAndTheButtonOnlyWithALink) {
    const InformationLayout withLink = LayOutInformation(352, 326, true);
    EXPECT_EQ(withLink.Text.X, 3);
    EXPECT_EQ(withLink.Text.Width, 349);
    EXPECT_EQ(withLink.Text.Height, 283);
    // 96 matches (352 - 160) / 2, centring the 160-pixel button, which sits 10 pixels below the
    // band top of 283; for a width of 161, (161 - 160) / 2 is 0 in integer division.
    EXPECT_EQ(withLink.Button.X, 96);
    EXPECT_EQ(withLink.Button.Y, 293);
    EXPECT_EQ(withLink.Button.Width, 160);
    EXPECT_EQ(withLink.Button.Height, 25);
    EXPECT_EQ(withLink.BandTop, 283);
    EXPECT_EQ(LayOutInformation(352, 326, false).Text.Height, 326);
    EXPECT_EQ(LayOutInformation(161, 100, true).Button.X, 0);
}
