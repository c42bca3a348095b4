/*
 * Tests SUB delimited lists. A list is text whose first and last characters are the same
 * delimiter, and its items lie between successive delimiters, so "|a|b" with unequal ends is no
 * list at all. Reading functions return a caller-supplied default for a missing or empty item.
 * Building functions assemble text with NUL bytes at the delimiter positions, and FinishList
 * replaces those NULs with the first character of "|*^!~@#$&" that appears nowhere in the text.
 * This is why a value holding "|" produces a "*"-delimited list.
 */
#include "foundation/sub_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The leading empty item puts JAN at index 1 and FEB at index 2. Item 0 is empty, so Item returns
// the default for it.
const std::string kMonths = "||JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC|";
const std::string kButtons = "|&OK|&Cancel|&Yes|&No|&Abort|&Retry|&Ignore|";

TEST(SubListTest, ItemCount) {
    // The delimiter is taken from the first character, which may be "*" or even the control byte
    // 02. A lone "|" holds no item, while "||" holds one empty item.
    struct Case { std::string list; int count; };
    const std::vector<Case> cases = {
        {"|a|b|", 2},
        {"|", 0},
        {"|a|b", 0},  // ends differ: not a list
        {"", 0},
        {"||", 1},
        {kButtons, 7},
        {kMonths, 13},
        {"*a|b*", 1},
        {"\x02" "a\x02" "b\x02", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(SUB::ItemCount(c.list), c.count);
    }
}

TEST(SubListTest, Item) {
    // Indexes start at 0. A negative index, an index past the end, an empty item and a non-list
    // all give the default. Under a "*" delimiter, "|" is ordinary text, so item 0 of "*x|y*z*" is
    // "x|y".
    struct Case { std::string list; int index; std::string expected; };
    const std::vector<Case> cases = {
        {kMonths, 0, "def"},  // empty item gives the default
        {kMonths, 2, "FEB"},
        {kMonths, 12, "DEC"},
        {kMonths, 13, "def"},
        {kMonths, -1, "def"},
        {kButtons, 0, "&OK"},
        {kButtons, 6, "&Ignore"},
        {"|a||c|", 1, "def"},
        {"|a||c|", 2, "c"},
        {"|a|b", 0, "def"},
        {"\0"s, 0, "def"},
        {"*x|y*z*", 0, "x|y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " @" + std::to_string(c.index));
        EXPECT_EQ(SUB::Item(c.list, c.index, "def"), c.expected);
    }
}

TEST(SubListTest, ItemInt) {
    // ItemInt parses an item as a 32-bit integer and tolerates a leading blank (" 7"). Non-numeric
    // text gives the default.
    const std::string list = "|12|x|-3| 7|99999999999||";
    EXPECT_EQ(SUB::ItemInt(list, 0, -1), 12);
    EXPECT_EQ(SUB::ItemInt(list, 1, -1), -1);
    EXPECT_EQ(SUB::ItemInt(list, 2, -1), -3);
    EXPECT_EQ(SUB::ItemInt(list, 3, -1), 7);
    EXPECT_EQ(SUB::ItemInt(list, 4, -1), -1);  // out of 32-bit range
    EXPECT_EQ(SUB::ItemInt(list, 5, -1), -1);  // empty
    EXPECT_EQ(SUB::ItemInt(list, 6, -1), -1);  // missing
}

TEST(SubListTest, HasItem) {
    // Both the list and the sought item are trimmed, so " |a|B| " is read as |a|B| and " b "
    // matches B when case is ignored. Matching is by whole item, and the empty item is not found
    // in |a|.
    struct Case { std::string list, item; bool ignoreCase, expected; };
    const std::vector<Case> cases = {
        {" |a|B| ", " b ", true, true},
        {"|a|B|", "b", false, false},
        {"|a|B|", "B", false, true},
        {"|ab|c|", "b", false, false},  // whole items only
        {"|a|", "", false, false},
        {"", "a", false, false},
        {"*a|b*c*", "a|b", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " / " + c.item);
        EXPECT_EQ(SUB::HasItem(c.list, c.item, c.ignoreCase), c.expected);
    }
}

TEST(SubListTest, Value) {
    // Value finds the first item whose key, the text before its first "=", matches the key
    // case-insensitively. A trailing "=" on the key is ignored ("k=" finds "v"). A match with an
    // empty value gives the empty default, and no match gives the missing default.
    struct Case { std::string list, key, expected; };
    const std::vector<Case> cases = {
        {"|A = 1|", "a", " 1"},  // blank before "=" dropped, blank after it kept
        {"| k=v|", "K", "v"},    // blank after the delimiter dropped
        {"|Key=Val|", "KEY", "Val"},
        {"|k=v|", "k=", "v"},
        {"|kk=1|k=2|", "k", "2"},  // no prefix match
        {"|k=1|k=2|", "k", "1"},
        {"|k=a=b|", "k", "a=b"},
        {"|k=|", "k", "empty"},
        {"|x=1|", "k", "missing"},
        {"|a", "a", "missing"},
        {"|k=1*", "k", "missing"},
        {"||", "k", "missing"},
        {"\x02" "A=x\x02" "B=y\x02", "b", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " / " + c.key);
        EXPECT_EQ(SUB::Value(c.list, c.key, "missing", "empty"), c.expected);
    }
}

// In "\0|*^!~@#$\0" every candidate except "&" already occurs, so "&" is chosen. A lone NUL gives
// "", while two NULs give the one-item list "||".
TEST(SubListTest, FinishListChoosesFirstFreeDelimiter) {
    const std::string allNine = "|*^!~@#$&";
    struct Case { std::string assembled, expected; };
    const std::vector<Case> cases = {
        {"\0a\0b\0"s, "|a|b|"},
        {"\0a|b\0"s, "*a|b*"},
        {"\0|*^!~@#$\0"s, "&|*^!~@#$&"},
        {"\0"s + allNine + "\0"s, "\0"s + allNine + "\0"s},  // nothing free: 0 stays
        {"\0"s, ""},
        {"\0\0"s, "||"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SUB::FinishList(c.assembled), c.expected);
    }
}

TEST(SubListTest, KeysValuesAndSplitPairs) {
    // An item without "=" becomes a key with an empty value. Values keeps everything after the
    // first "=", so "c=x=y" yields "x=y".
    EXPECT_EQ(SUB::Keys("|a=1|b|c=x=y|"), "|a|b|c|");
    EXPECT_EQ(SUB::Values("|a=1|b|c=x=y|"), "|1||x=y|");
    EXPECT_EQ(SUB::Keys(""), "");
    EXPECT_EQ(SUB::Values("|a|b"), "");

    std::string keys, values;
    // Keys and values are finished separately, so each side picks its own delimiter: "|" for the
    // keys and "*" for the values, because one value holds "|".
    SUB::SplitPairs("*k=a|b*j=c*", keys, values);
    EXPECT_EQ(keys, "|k|j|");
    EXPECT_EQ(values, "*a|b*c*");  // a value holding "|" moves the delimiter on
}

TEST(SubListTest, JoinPairs) {
    // JoinPairs pairs keys and values by index and pads the shorter side with empty text, so
    // surplus values come out as "=v" and surplus keys as "k=". With trim, trailing pairs whose
    // key and value are both empty are dropped; "|a|b|||" with "|1||" gives "|a=1|b=|". If every
    // pair is empty, the result is "".
    struct Case { std::string keys, values; bool trim; std::string expected; };
    const std::vector<Case> cases = {
        {"|a|b|c|", "|1|2|", false, "|a=1|b=2|c=|"},
        {"|a|", "|1|2|", false, "|a=1|=2|"},
        {"|a|b|||", "|1||", false, "|a=1|b=|=|=|"},
        {"|a|b|||", "|1||", true, "|a=1|b=|"},
        {"|k|", "|x|y|z|", true, "|k=x|=y|=z|"},
        {"|k|", "*a|b*", false, "*k=a|b*"},
        {"", "", false, ""},
        {"|||", "||", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " + " + c.values);
        EXPECT_EQ(SUB::JoinPairs(c.keys, c.values, c.trim), c.expected);
    }
}

TEST(SubListTest, DeleteItem) {
    // Out-of-range indexes and non-lists come back unchanged. Deleting the only item gives ""
    // rather than a bare delimiter. "|||" holds two empty items, so deleting one leaves "||".
    struct Case { std::string list; int index; std::string expected; };
    const std::vector<Case> cases = {
        {"|a|b|c|", 0, "|b|c|"},
        {"|a|b|c|", 1, "|a|c|"},
        {"|a|b|c|", 2, "|a|b|"},
        {"|a|b|c|", 3, "|a|b|c|"},
        {"|a|b|c|", -1, "|a|b|c|"},
        {"*a*b*", 1, "*a*"},
        {"|||", 0, "||"},
        {"|a|", 0, ""},
        {"|a|b", 0, "|a|b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " @" + std::to_string(c.index));
        EXPECT_EQ(SUB::DeleteItem(c.list, c.index), c.expected);
    }
}

TEST(SubListTest, SetItem) {
    // An index past the end is reached by padding with empty items, so index 2 on "" gives
    // "|||x|". Any non-list is treated as an empty list. In "*a*" set to "b*", the "*" is taken
    // and "|" is the first free candidate.
    struct Case { std::string list; int index; std::string text, expected; };
    const std::vector<Case> cases = {
        {"|a|b|", 3, "x", "|a|b||x|"},
        {"|a|b|", 1, "x", "|a|x|"},
        {"", 0, "x", "|x|"},
        {"", 2, "x", "|||x|"},
        {"junk", 0, "x", "|x|"},
        {"*a*b*", 1, "c|d", "*a*c|d*"},  // old delimiter kept
        {"|a|b|", 0, "x|y", "*x|y*b*"},  // new text holds it: chosen afresh
        {"*a*", 0, "b*", "|b*|"},
        {"|a|", -1, "x", "|a|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " @" + std::to_string(c.index) + " = " + c.text);
        EXPECT_EQ(SUB::SetItem(c.list, c.index, c.text), c.expected);
    }
    // The padded result must also read back as a proper list: two old items, one pad and the new
    // item make 4.
    EXPECT_EQ(SUB::ItemCount(SUB::SetItem("|a|b|", 3, "x")), 4);
}

TEST(SubListTest, ReverseItems) {
    EXPECT_EQ(SUB::ReverseItems("|a|b|c|"), "|c|b|a|");
    // "*a**" holds "a" and then an empty item, so reversing the order gives "**a*".
    EXPECT_EQ(SUB::ReverseItems("*a**"), "**a*");
    EXPECT_EQ(SUB::ReverseItems("|"), "|");
    EXPECT_EQ(SUB::ReverseItems(""), "");
}

TEST(SubListTest, TrimEmptyItems) {
    // Runs of empty items are removed only from the requested ends. A list made only of empty
    // items becomes "", even when trimming from the end alone.
    struct Case { std::string list; bool fromEnd, fromStart; std::string expected; };
    const std::vector<Case> cases = {
        {"|||a||b|||", true, false, "|||a||b|"},
        {"|||a||b|||", false, true, "|a||b|||"},
        {"|||a||b|||", true, true, "|a||b|"},
        {"|||a||b|||", false, false, "|||a||b|||"},
        {"||||", true, true, ""},
        {"||||", true, false, ""},
        {"|a|", true, true, "|a|"},
        {"", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + (c.fromEnd ? " end" : "") + (c.fromStart ? " start" : ""));
        EXPECT_EQ(SUB::TrimEmptyItems(c.list, c.fromEnd, c.fromStart), c.expected);
    }
}

}  // namespace
