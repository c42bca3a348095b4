/*
 * Checks FormatSize, which divides a byte count by a divisor and prints the result with a given
 * number of decimals and optional comma grouping, along with its KB and MB shorthands. The cases
 * fix the rounding rules. With 0 decimals the quotient is rounded up, toward positive infinity:
 * 1025/1024 gives 2, and -1025/1024 gives -1. A divisor of 0 behaves like 1, and -1 decimals
 * behaves like 0.
 */
#include "foundation/size_text.h"

#include <gtest/gtest.h>

TEST(SizeText, KilobytesMegabytesAndWholeNumbers) {
    const struct {
        bool group;
        int decimals;
        int64_t value;
        int64_t divisor;
        const char* expected;
    } cases[] = {
        {true, 1, 1572864, 1024, "1,536.0"},
        {true, 1, 10485760, 1024, "10,240.0"},
        {true, 1, 0, 1048576, "0.0"},
        {false, 1, 1572864, 1024, "1536.0"},
        {true, 1, 1536, 1024, "1.5"},
        {true, 2, 123456789, 1, "123,456,789.00"},
        {true, 1, 999 * 1024, 1024, "999.0"},
        {true, 1, 1000 * 1024, 1024, "1,000.0"},
        {true, 1, int64_t{5} * 1024 * 1024 * 1024 * 1024, 1048576, "5,242,880.0"},
        // Whole numbers are rounded up.
        {false, 0, 1025, 1024, "2"},
        {false, 0, 1024, 1024, "1"},
        {false, 0, 1, 1024, "1"},
        {false, 0, 0, 1024, "0"},
        {true, 0, 1234567, 1, "1,234,567"},
        {true, -1, 1000, 1, "1,000"},
        // A minus sign is no digit to group, and rounding up a negative quotient keeps it.
        {true, 1, -1234 * 1024, 1024, "-1,234.0"},
        {true, 1, -123 * 1024, 1024, "-123.0"},
        {true, 0, -123456, 1, "-123,456"},
        {false, 0, -1025, 1024, "-1"},
        // A divisor that cannot divide counts as 1.
        {false, 0, 77, 0, "77"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSize(c.group, c.decimals, c.value, c.divisor), c.expected)
            << c.value << " / " << c.divisor << " decimals " << c.decimals;
    }
    // The shorthands fix the divisors: 1572864 bytes is 1572864/1024 = 1,536.0 KB and
    // 1572864/1048576 = 1.50 MB.
    EXPECT_EQ(FormatSizeKB(true, 1, 1572864), "1,536.0");
    EXPECT_EQ(FormatSizeMB(true, 1, 0), "0.0");
    EXPECT_EQ(FormatSizeMB(true, 2, 1572864), "1.50");
}
