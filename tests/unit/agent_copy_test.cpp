#include "package/agent_copy.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// An image of `size` bytes whose end marker (low half at 252, little-endian) says `end`.
std::string ImageWithEndMarker(size_t size, uint32_t end) {
    std::string image(size, 'x');
    for (int i = 0; i < 4; ++i) image[252 + i] = static_cast<char>(end >> (8 * i) & 0xFF);
    return image;
}

}  // namespace

TEST(AgentCopy, CutAtTheEndMarkerWhenLittleFollowsAndFlagged) {
    const struct {
        size_t size;
        uint32_t end;
        size_t copied;
    } cases[] = {
        {5000, 4000, 4000},      // a signature of 1000 bytes after the package goes
        {14000, 4001, 4001},     // 9999 bytes after it: still dropped
        {14000, 4000, 14000},    // 10000 bytes: kept, the marker may not mean the package end
        {5000, 5000, 5000},      // the marker at the very end: nothing to cut
        {5000, 9000, 5000},      // a marker beyond the data is not followed
        {5000, 0, 5000},         // no marker: nothing is cut, however short the file
    };
    for (const auto& c : cases) {
        const std::string copy = AgentCopyBytes(ImageWithEndMarker(c.size, c.end));
        ASSERT_EQ(copy.size(), c.copied) << c.size << " " << c.end;
        EXPECT_EQ(copy[copy.size() - 5], '\x01');
        EXPECT_EQ(copy[copy.size() - 4], 'x');
        EXPECT_EQ(copy[copy.size() - 6], 'x');
    }
}

TEST(AgentCopy, ShortDataIsLeftAsItIs) {
    EXPECT_EQ(AgentCopyBytes("12345"), "12345");
    EXPECT_EQ(AgentCopyBytes("123456"), std::string("1\x01") + "3456");
    EXPECT_EQ(AgentCopyBytes(""), "");
}
