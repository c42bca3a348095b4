// Message-box mark-up: plain text and bold spans, offsets counting a line break as two.
#include <gtest/gtest.h>

#include "ui/markup.h"

// Bold offsets index the plain text. In the s8 case, "Please insert " is 14 characters and "DISK
// #<DISK_NUM>" 16 more, giving 14 to 30. After "INTERNET DOWNLOAD" (17 characters), the two breaks
// add 4 and "Size: " adds 6, so the 5 spans 27 to 28.
TEST(ConvertMarkup, PlainTextAndBoldSpans) {
    struct Case {
        const char* why;
        std::string text;
        std::string plain;
        std::vector<BoldSpan> bold;
    } cases[] = {
        {"s7 default", "Bad CRC!<P>This indicates that your setup file might be corrupted...",
         "Bad CRC!\r\nThis indicates that your setup file might be corrupted...", {}},
        {"s8 default, fields left for the caller", "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue",
         "Please insert DISK #<DISK_NUM> and press OK to continue", {{14, 30}}},
        {"line breaks count two", "<b>INTERNET DOWNLOAD</b><p><p>Size: <B>5</B> MB",
         "INTERNET DOWNLOAD\r\n\r\nSize: 5 MB", {{0, 17}, {27, 28}}},
        {"unclosed bold tag", "a<b>bold", "abold", {}},
        {"lone closing tag", "a</B>b", "ab", {}},
        {"closing tag before the opening one", "</b>x<b>y", "xy", {}},
        {"<<b> at the start", "<<b>Title</b><P>text", "Title\r\ntext", {{0, 5}}},
        {"tabs and escapes", "a<t>b\\\\tc\\\\nd", "a\tb\tc\r\nd", {}},
        {"tags in any case", "<P><T><b>x</B>", "\r\n\tx", {{3, 4}}},
        // Each span keeps the offsets of its moment; the inner tags removed later shift nothing.
        {"no nesting", "<b>a<b>b</b>c</b>", "abc", {{0, 5}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Unmatched, lone or reversed bold tags give no span and are dropped, as is the stray "<"
        // before "<b>".
        MarkupText converted = ConvertMarkup(c.text);
        EXPECT_EQ(converted.Plain, c.plain);
        EXPECT_EQ(converted.Bold, c.bold);
    }
}
