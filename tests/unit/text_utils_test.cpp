/*
 * Pins down the string helpers: trimming and ASCII-only case folding, strict integer and hex
 * parsing, 1-based search positions where 0 means not found, replacement limited to a numbered
 * range of occurrences, padding that can also truncate, quote stripping, and float and hex
 * formatting. The decimal separator is global state shared by every FloatText call. The float test
 * changes it and then sets it back, so tests that run later still see ".".
 */
#include "foundation/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(TextUtilsTest, TrimAndCase) {
    // Trim removes control bytes as well as blanks, so the trailing 01 byte goes too, but it keeps
    // the inner blank.
    EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // bytes above 127 are not blanks
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(UpperCaseAscii("abz AZ 09 \xE9"), "ABZ AZ 09 \xE9");
    EXPECT_TRUE(SameTextCI("Setup.EXE", "setup.exe"));
    EXPECT_FALSE(SameTextCI("setup", "setup "));
    EXPECT_FALSE(SameTextCI("\xE9", "\xC9"));  // only ASCII letters fold
    // SameTextTrimmed trims both sides and then compares ignoring case. Inner blanks still count,
    // so "a b" differs from "ab".
    EXPECT_TRUE(SameTextTrimmed("  Engine.exe ", "ENGINE.EXE"));
    EXPECT_FALSE(SameTextTrimmed("a b", "ab"));
}

// ParseInt accepts leading blanks, one optional sign and decimal digits only. A trailing blank,
// exponent, hex prefix, lone sign or a value outside -2147483648..2147483647 gives the default.
TEST(TextUtilsTest, ParseInt) {
    struct Case { std::string text; int32_t expected; };
    const std::vector<Case> cases = {
        {"42", 42},          {"  -7", -7},         {"+5", 5},
        {"007", 7},          {"5 ", -99},          {"", -99},
        {"-", -99},          {" ", -99},           {"1e3", -99},
        {"0x10", -99},       {"2147483647", 2147483647},
        {"2147483648", -99}, {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(ParseInt(c.text, -99), c.expected);
    }
}

// The same strict rules apply over the 64-bit range: one past either end returns the default
// rather than wrapping. IntText must print the minimum value exactly, even though it has no
// positive counterpart.
TEST(TextUtilsTest, ParseInt64AndIntText) {
    const int64_t min = std::numeric_limits<int64_t>::min();
    const int64_t max = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(ParseInt64("9223372036854775807", 0), max);
    EXPECT_EQ(ParseInt64("-9223372036854775808", 0), min);
    EXPECT_EQ(ParseInt64("9223372036854775808", 3), 3);
    EXPECT_EQ(ParseInt64("-9223372036854775809", 3), 3);
    EXPECT_EQ(ParseInt64("99999999999999999999", 3), 3);
    EXPECT_EQ(ParseInt64(" 4294967296", 3), 4294967296);
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-5), "-5");
    EXPECT_EQ(IntText(min), "-9223372036854775808");
    EXPECT_EQ(IntText(4294967296), "4294967296");
}

TEST(TextUtilsTest, Positions) {
    // Positions are 1-based: "b" in "abcb" is at 2. Both a missing needle and an empty needle give
    // 0.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("B", "abcb"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
    EXPECT_EQ(PosCI("B", "abcb"), 2);
    EXPECT_EQ(PosCI("", "abc"), 0);

    // start is a 1-based position, and values below 1 count as 1. Start 3 skips the "b" at 2 and
    // finds the one at 4. A start past the end of the text gives 0.
    struct Case { std::string needle, text; int start; bool ignoreCase; int expected; };
    const std::vector<Case> cases = {
        {"b", "abcb", 0, false, 2},
        {"b", "abcb", -3, false, 2},
        {"b", "abcb", 3, false, 4},
        {"b", "abcb", 4, false, 4},
        {"b", "abcb", 5, false, 0},  // text shorter than the start
        {"B", "abcb", 3, false, 0},
        {"B", "abcb", 3, true, 4},
        {"", "abcb", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle + " in " + c.text + " from " + std::to_string(c.start));
        EXPECT_EQ(PosFrom(c.needle, c.text, c.start, c.ignoreCase), c.expected);
    }

    // LastPos returns where the last match begins, and matches may overlap: in "aaa", "aa" last
    // starts at 2.
    EXPECT_EQ(LastPos("b", "abcb"), 4);
    EXPECT_EQ(LastPos("ab", "abcab"), 4);
    EXPECT_EQ(LastPos("aa", "aaa"), 2);
    EXPECT_EQ(LastPos("x", "abc"), 0);
    EXPECT_EQ(LastPos("", "abc"), 0);
}

TEST(TextUtilsTest, ReplaceText) {
    // ReplaceText numbers occurrences from 1, left to right, without overlap, and replaces only
    // those numbered first through last. A first of 0 means from the first occurrence, and a last
    // of 0 means through the final one. For example, first 3 and last 0 on "x.x.x.x" changes the
    // third and fourth. A first above last changes nothing.
    struct Case {
        std::string text, oldText, newText;
        int last, first;
        bool ignoreCase;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"aaa", "aa", "b", 0, 0, false, "ba"},
        {"ab", "a", "aa", 0, 0, false, "aab"},  // replacements are not scanned again
        {"x.x.x.x", "x", "y", 0, 3, false, "x.x.y.y"},
        {"x.x.x.x", "x", "y", 2, 0, false, "y.y.x.x"},
        {"x.x.x.x", "x", "y", 2, 2, false, "x.y.x.x"},
        {"x.x.x.x", "x", "y", 1, 2, false, "x.x.x.x"},
        {"aaaa", "aa", "a", 0, 2, false, "aaa"},  // skipped occurrences still count
        {"Abab", "AB", "-", 0, 0, true, "--"},
        {"Abab", "ab", "-", 0, 0, false, "Ab-"},
        {"abc", "", "x", 0, 0, false, "abc"},
        {"a-b-c", "-", "", 0, 0, false, "abc"},
        {"", "a", "b", 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + ": " + c.oldText + " -> " + c.newText);
        EXPECT_EQ(ReplaceText(c.text, c.oldText, c.newText, c.last, c.first, c.ignoreCase),
                  c.expected);
    }
    // ReplaceAll matches case-sensitively, so only "<DRIVE>" changes. ReplaceAllCI replaces both
    // spellings.
    EXPECT_EQ(ReplaceAll("<DRIVE> <drive>", "<DRIVE>", "C:"), "C: <drive>");
    EXPECT_EQ(ReplaceAllCI("<DRIVE> <drive>", "<Drive>", "C:"), "C: C:");
    EXPECT_EQ(ReplaceChar("a/b/c", '/', '\\'), "a\\b\\c");
}

TEST(TextUtilsTest, TextBeforeAndAfter) {
    // Both functions split at the first separator. If the separator is missing, the default comes
    // back. If the separator ends the text, TextAfter gives "" rather than the default.
    EXPECT_EQ(TextBefore("key=a=b", "=", "d"), "key");
    EXPECT_EQ(TextAfter("key=a=b", "=", "d"), "a=b");
    EXPECT_EQ(TextBefore("key", "=", "d"), "d");
    EXPECT_EQ(TextAfter("key", "=", "d"), "d");
    EXPECT_EQ(TextAfter("/WAIT=5", "/WAIT=", "d"), "5");
    EXPECT_EQ(TextAfter("key=", "=", "d"), "");
}

TEST(TextUtilsTest, StartsAndEndsWith) {
    // An empty part neither starts nor ends any text, and a part longer than the text never
    // matches.
    struct Case { std::string part, text; bool ignoreCase, starts, ends; };
    const std::vector<Case> cases = {
        {"ab", "abcab", false, true, true},
        {"AB", "abcab", false, false, false},
        {"AB", "abcab", true, true, true},
        {"abc", "abcab", false, true, false},
        {"", "abc", false, false, false},
        {"abcd", "abc", true, false, false},
        {"abc", "abc", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part + " / " + c.text);
        EXPECT_EQ(StartsWith(c.part, c.text, c.ignoreCase), c.starts);
        EXPECT_EQ(EndsWith(c.part, c.text, c.ignoreCase), c.ends);
    }
    EXPECT_TRUE(EndsWithCI(".EXE", "setup.exe"));
    EXPECT_FALSE(EndsWithCI(".exe", "exe"));
    EXPECT_FALSE(EndsWithCI("", "setup.exe"));
}

TEST(TextUtilsTest, PadLeft) {
    // A positive width left-pads the text with fill up to that width and never shortens it. A
    // negative width -n is a limit instead: longer text is cut to n-1 characters plus ".". A limit
    // of -2 leaves the text as it is.
    struct Case { std::string text; int width; char fill; std::string expected; };
    const std::vector<Case> cases = {
        {"abc", 5, ' ', "  abc"},
        {"", 3, '*', "***"},
        {"abc", 2, ' ', "abc"},
        {"abc", 0, ' ', "abc"},
        {"abcdefghij", -5, ' ', "abcd."},
        {"abcdef", -5, ' ', "abcd."},
        {"abcde", -5, ' ', "abcde"},
        {"ab", -5, ' ', "ab"},  // no padding with a limit
        {"abcdef", -3, ' ', "ab."},
        {"abcdef", -2, ' ', "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " width " + std::to_string(c.width));
        EXPECT_EQ(PadLeft(c.text, c.width, c.fill), c.expected);
    }
    EXPECT_EQ(ZeroPad("7", 3), "007");
    EXPECT_EQ(IntZeroPad(42, 5), "00042");
    // IntZeroPad only adds zeros and never cuts a longer number down to the width.
    EXPECT_EQ(IntZeroPad(1234, 2), "1234");
    EXPECT_EQ(ReverseText("abc"), "cba");
}

TEST(TextUtilsTest, KeepChars) {
    // With a keep set, only those characters survive. With an empty set, the examples keep
    // letters, digits, blank, "_", "-" and "." and drop "!", "@" and the byte E9. The third
    // argument then removes characters from whatever was kept.
    EXPECT_EQ(KeepChars("v1.2.3a-b", "0123456789."), "1.2.3");
    EXPECT_EQ(KeepChars("a b!c_d-e.f@1\xE9Z", ""), "a bc_d-e.f1Z");
    EXPECT_EQ(KeepChars("a.b c", "", "."), "ab c");
    EXPECT_EQ(KeepChars("1.2.3", "0123456789.", "."), "123");
}

TEST(TextUtilsTest, StripEnclosingAndUnquote) {
    // A quote is stripped from both ends while both ends hold one; with once, only a single pair
    // is stripped. A lone quote character counts as both ends. force also strips a quote that sits
    // at one end only.
    struct Case { std::string text; bool force, once; std::string expected; };
    const std::vector<Case> cases = {
        {"\"", false, false, ""},
        {"\"\"a\"\"", false, false, "a"},
        {"\"\"a\"\"", false, true, "\"a\""},
        {"\"a", false, false, "\"a"},
        {"\"a", true, false, "a"},
        {"a\"\"", true, true, "a\""},
        {"abc", true, false, "abc"},
        {"\"\"", false, true, ""},
        {"\"\"\"", false, true, "\""},
        {"", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.force ? " force" : "") + (c.once ? " once" : ""));
        EXPECT_EQ(StripEnclosing(c.text, '"', c.force, c.once), c.expected);
    }
    // Unquote trims first and then strips one enclosing pair. A lone quote becomes "", and a quote
    // inside the text stays.
    EXPECT_EQ(Unquote("  \"C:\\Program Files\\x\"  "), "C:\\Program Files\\x");
    EXPECT_EQ(Unquote(" \" "), "");
    EXPECT_EQ(Unquote("a\"b"), "a\"b");
}

TEST(TextUtilsTest, FloatText) {
    // Rounding works on the stored binary value, with ties going away from zero. A result that
    // rounds to zero prints without a minus sign, and negative decimals act as 0.
    struct Case { int decimals; double value; std::string expected; };
    const std::vector<Case> cases = {
        {2, 1.5, "1.50"},
        {0, 2.5, "3"},       // exact ties round away from zero
        {1, 1.25, "1.3"},
        {0, -0.5, "-1"},
        {2, -2.675, "-2.67"},  // binary value lies below the tie
        {1, 9.96, "10.0"},
        {0, 0.49, "0"},
        {2, -0.001, "0.00"},
        {3, 1234567.0, "1234567.000"},
        {-1, 3.7, "4"},
        {2, 0.0, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with " + std::to_string(c.decimals));
        EXPECT_EQ(FloatText(c.decimals, c.value), c.expected);
    }
    EXPECT_EQ(DecimalSeparator(), '.');
    // The EXPECTs in between are non-fatal, so the separator is reset even if one of them fails.
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatText(2, 1.5), "1,50");
    EXPECT_EQ(FloatText(0, 1.5), "2");
    SetDecimalSeparator('.');
}

TEST(TextUtilsTest, ConditionalsAndFlags) {
    EXPECT_EQ(IfText(true, "a", "b"), "a");
    EXPECT_EQ(IfText(false, "a", "b"), "b");
    // IfInt carries 64-bit values, so 4294967296 comes through without truncation.
    EXPECT_EQ(IfInt(true, 1, 4294967296), 1);
    EXPECT_EQ(IfInt(false, 1, 4294967296), 4294967296);
    EXPECT_EQ(BoolText(true), "TRUE");
    EXPECT_EQ(BoolText(false), "FALSE");
    EXPECT_EQ(BoolDigit(true), '1');
    EXPECT_EQ(BoolDigit(false), '0');
}

TEST(TextUtilsTest, ParseHex) {
    // ParseHex accepts an optional 0x or 0X prefix and surrounding blanks. Empty text or a bare
    // prefix gives 0, any other character gives -1, and values above 32 bits come back whole.
    struct Case { std::string text; int64_t expected; };
    const std::vector<Case> cases = {
        {"", 0},
        {"0x1F", 31},
        {"0X1f", 31},
        {"ff", 255},
        {" 1a ", 26},
        {"10", 16},
        {"0x", 0},
        {"7FFFFFFF", 2147483647},
        {"100000000", 4294967296},
        {"G1", -1},
        {"1 2", -1},
        {"  0x10", -1},  // the prefix is dropped before trimming
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(ParseHex(c.text), c.expected);
    }
}

TEST(TextUtilsTest, HexTextAndQuoted) {
    // Digits are uppercase and zero-padded up to the width. A width of 0 still prints "0", and the
    // full 64-bit value prints all 16 digits. The round trip through ParseHex shows the output is
    // accepted as input.
    EXPECT_EQ(HexText(0, 0), "0");
    EXPECT_EQ(HexText(0, 8), "00000000");
    EXPECT_EQ(HexText(0x4D5A, 2), "4D5A");  // never cut to the width
    EXPECT_EQ(HexText(0x0A, 2), "0A");
    EXPECT_EQ(HexText(0xFFFFFFFFFFFFFFFFull, 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(ParseHex(HexText(0xDEADBEEF, 8)), 0xDEADBEEF);
    EXPECT_EQ(Quoted("C:\\Program Files\\a.exe"), "\"C:\\Program Files\\a.exe\"");
    EXPECT_EQ(Quoted(""), "\"\"");
}

}  // namespace
