/*
 * Tests FileVersionText, which prints the four 16-bit halves of two 32-bit version words, and
 * ShapeVersionText, which pads each number to a digit count and keeps a given number of parts.
 */
#include "foundation/version_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VersionTextTest, FixedFileVersion) {
    EXPECT_EQ(FileVersionText(0x00050001, 0x0000000C), "5.1.0.12");
    EXPECT_EQ(FileVersionText(0xFFFF0000, 0x0001FFFF), "65535.0.1.65535");
    EXPECT_EQ(FileVersionText(0, 0), "0.0.0.0");
}

TEST(VersionTextTest, Shapes) {
    struct Case {
        std::string version;
        int digits, parts;
        std::string expected;
    };
    // A digit count of 1 or less pads nothing. Commas separate numbers like dots, text around the
    // numbers is ignored, and an empty number reads as 0.
    const std::vector<Case> cases = {
        {"5.1.0.12", 2, 3, "05.01.00"},
        {"5.1.0.12", 1, 4, "5.1.0.12"},   // nothing to shape
        {"5.1.0.12", 0, 9, "5.1.0.12"},
        {"5.1.0.12", 1, 2, "5.1"},
        {"5.1.0.12", 3, 4, "005.001.000.012"},
        {"5.1.0.12", 2, 6, "05.01.00.12.00.00"},  // missing numbers count as 0
        {"5,1,0,12", 2, 4, "05.01.00.12"},
        {"v5.1 beta", 1, 3, "5.1.0"},
        {"", 2, 2, "00.00"},
        {"5..7", 1, 3, "5.0.7"},
        {"5.1.0.12", 2, 0, ""},
        {"5.1.0.12", -4, 2, "5.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version + " " + std::to_string(c.digits) + " " + std::to_string(c.parts));
        EXPECT_EQ(ShapeVersionText(c.version, c.digits, c.parts), c.expected);
    }
}

}  // namespace
