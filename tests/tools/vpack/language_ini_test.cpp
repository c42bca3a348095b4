/*
 * Tests LanguageTableFromIni, which packs a language INI into one table: 0x02 opens and closes
 * each section, and 0x01 ends the section name and each key=value item.
 */
#include <gtest/gtest.h>

#include "language_ini.h"

TEST(LanguageTableFromIni, OneSectionPerLanguage) {
    std::string table;
    std::string ini =
        "; texts of the sample product\r\n"
        "[English]\r\n"
        "Charset=0\r\n"
        "s0 = Sample Setup \r\n"
        "s6=\"  <P>Continue?<P>  \"\r\n"
        "\r\n"
        "[German]\n"
        "Error=Fehler\n";
    // The input mixes CRLF and LF endings, a comment, a blank line and padded keys and values.
    ASSERT_EQ(LanguageTableFromIni(ini, table), "");
    // Keys and values are trimmed and "=" is written without spaces. Surrounding quotes are
    // removed but keep the spaces inside them. Comments and blank lines leave nothing in the
    // table.
    EXPECT_EQ(table, "\x02\x01" "English\x01" "Charset=0\x01" "s0=Sample Setup\x01" "s6=  <P>Continue?<P>  \x01"
                     "\x02\x01" "German\x01" "Error=Fehler\x01\x02");
}

TEST(LanguageTableFromIni, ErrorsNameTheLine) {
    struct {
        const char* ini;
        const char* expected;
    } cases[] = {
        {"s0=x\n", "line 1: a setting comes before the first [Language] section"},
        {"[English]\njunk\n", "line 2: expected key=value"},
        {"[English\n", "line 1: a section header must read [Language]"},
        {"[English]\ns0=a\x01z\n", "line 2: bytes 0x01 and 0x02 cannot appear in language texts"},
    };
    for (const auto& c : cases) {
        std::string table;
        EXPECT_EQ(LanguageTableFromIni(c.ini, table), c.expected);
    }
    // Empty input succeeds and replaces what the output held with "".
    std::string table = "old";
    EXPECT_EQ(LanguageTableFromIni("", table), "");
    EXPECT_EQ(table, "");
}
