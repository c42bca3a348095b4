/*
 * Checks a reversible text scrambling. Its output is a fixed 12-character marker, one key byte
 * from 33 to 122, then each text byte XORed with a value from its position and the key, optionally
 * written as uppercase hex. Unscrambling reads the key from the output, so any key passed then is
 * ignored. ScrambleText draws a random key and leaves text already in the asked-for form
 * unchanged. HexDump, HexToBytes, RandomInt and RandomText are the supporting helpers checked
 * here.
 */
#include "foundation/scramble_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Every byte value but zero, so a round trip covers the whole byte range; a NUL is tested
// separately inside a three-byte text.
std::string AllBytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(ScrambleTextTest, KnownBytes) {
    // Key 33 ('!'): byte 1 XOR (1 + 33), byte 2 XOR ((2 - 33) mod 256 = 225), byte 3 XOR 36.
    const std::string scrambled = ScrambleTextWithKey("ABC", true, false, 33);
    EXPECT_EQ(scrambled, std::string("Scrambled=01!") + char(0x41 ^ 34) + char(0x42 ^ 225) +
                             char(0x43 ^ 36));
    // The key 99 given here differs from the 33 used to scramble, yet the text comes back, because
    // the stored key byte is what counts.
    EXPECT_EQ(ScrambleTextWithKey(scrambled, false, false, 99), "ABC");
    EXPECT_EQ(ScrambleTextWithKey("ABC", true, true, 33),
              "536372616D626C65643D303121" "63A367");
    EXPECT_EQ(ScrambleTextWithKey("536372616D626C65643D303121" "63A367", false, true, 50), "ABC");
}

TEST(ScrambleTextTest, RoundTripsForEveryKey) {
    const std::vector<std::string> texts = {
        "x", "Hello, World", "[Info]\r\nVersion=1.2.3\r\n", std::string(300, 'z'), AllBytes(),
        std::string("a\0b", 3)};
    for (int key = 33; key <= 122; ++key) {
        for (const std::string& text : texts) {
            SCOPED_TRACE("key " + std::to_string(key) + " text " + text.substr(0, 12));
            const std::string plain = ScrambleTextWithKey(text, true, false, key);
            EXPECT_EQ(plain.substr(0, 12), kScrambledMarker);
            // The key byte sits right after the 12-character marker, at index 12.
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(plain[12])), key);
            EXPECT_EQ(ScrambleTextWithKey(plain, false, false, 0), text);
            const std::string hex = ScrambleTextWithKey(text, true, true, key);
            // The hex form spells each byte of marker, key and text as two digits, so a text of n
            // bytes gives 2 * (13 + n) characters.
            EXPECT_EQ(hex.size(), 2 * (13 + text.size()));
            EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
            EXPECT_EQ(ScrambleTextWithKey(hex, false, true, 0), text);
        }
    }
}

TEST(ScrambleTextTest, RandomKeysRoundTrip) {
    std::set<char> keys;
    for (int i = 0; i < 200; ++i) {
        std::string result;
        const std::string scrambled = ScrambleText("Product Name 7.0", true, i % 2 == 0, result);
        EXPECT_EQ(scrambled, result);
        const std::string bytes = i % 2 == 0 ? HexToBytes(scrambled) : scrambled;
        ASSERT_GE(bytes.size(), 13u);
        // bytes[12] is a plain char; 33 to 122 fits whether char is signed or unsigned.
        EXPECT_GE(bytes[12], 33);
        EXPECT_LE(bytes[12], 122);
        keys.insert(bytes[12]);
        EXPECT_EQ(ScrambleText(scrambled, false, i % 2 == 0), "Product Name 7.0");
    }
    // 200 draws from 90 keys: a generator stuck on one value would show here.
    EXPECT_GT(keys.size(), 10u);
}

TEST(ScrambleTextTest, TextAlreadyInTheAskedForm) {
    const std::string scrambled = ScrambleTextWithKey("secret", true, false, 77);
    // Scrambling a marked text and unscrambling a plain one change nothing.
    EXPECT_EQ(ScrambleText(scrambled, true, false), scrambled);
    EXPECT_EQ(ScrambleText("Scrambled=01 anything", true, true), "Scrambled=01 anything");
    EXPECT_EQ(ScrambleText("plain text", false, false), "plain text");
    EXPECT_EQ(ScrambleText("41424344", false, true), "41424344");
    EXPECT_EQ(ScrambleText("", true, false), "");
    EXPECT_EQ(ScrambleText("", false, true), "");
    // A marker without a key or with a key and nothing after it holds the empty text.
    EXPECT_EQ(ScrambleText("Scrambled=01", false, false), "");
    EXPECT_EQ(ScrambleText("Scrambled=01A", false, false), "");
    // The marker is compared with case.
    const std::string lower = "scrambled=01x";
    // A lowercase marker is not recognised, so the text counts as plain and gets scrambled.
    EXPECT_NE(ScrambleText(lower, true, false), lower);
}

TEST(ScrambleTextTest, HexDumpLayouts) {
    const std::string ten("\x00\x01\x7F\x80\xFF\x10\x20\x30\x40\x0A", 10);
    EXPECT_EQ(HexDump(ten, false, false), "00017F80FF102030400A");
    // With spaces each byte is followed by one blank, and one more blank follows the eighth byte
    // to mark a group of eight.
    EXPECT_EQ(HexDump(ten, true, false), "00 01 7F 80 FF 10 20 30  40 0A ");
    // The 0x prefix goes before every byte, with or without blanks.
    EXPECT_EQ(HexDump(std::string("\xAB\x01", 2), true, true), "0xAB 0x01 ");
    EXPECT_EQ(HexDump(std::string("\xAB\x01", 2), false, true), "0xAB0x01");
    EXPECT_EQ(HexDump(std::string(8, 'A'), true, false), "41 41 41 41 41 41 41 41  ");
    EXPECT_EQ(HexDump("", true, true), "");
}

TEST(ScrambleTextTest, HexToBytes) {
    EXPECT_EQ(HexToBytes("00017F80FF"), std::string("\x00\x01\x7F\x80\xFF", 5));
    EXPECT_EQ(HexToBytes("abcdef"), "\xAB\xCD\xEF");
    EXPECT_EQ(HexToBytes("414"), "A");       // odd last digit ignored
    EXPECT_EQ(HexToBytes("41G142"), "A");    // stops at the first bad pair
    EXPECT_EQ(HexToBytes(""), "");
    // Dumping without blanks or prefixes and reading back restores all 255 byte values.
    EXPECT_EQ(HexToBytes(HexDump(AllBytes(), false, false)), AllBytes());
}

TEST(ScrambleTextTest, RandomNumbers) {
    std::set<int64_t> seen;
    for (int i = 0; i < 500; ++i) {
        const int64_t value = RandomInt(-3, 3);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 3);
        seen.insert(value);
    }
    // 500 draws over 7 values make missing any unlikely enough that all seven, both ends included,
    // must appear.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(RandomInt(5, 5), 5);
    // Bounds given in reverse order are accepted as the same range.
    const int64_t swapped = RandomInt(10, 8);
    EXPECT_TRUE(swapped >= 8 && swapped <= 10);
    const int64_t whole = RandomInt(INT64_MIN, INT64_MAX);  // a span of 2^64 values
    EXPECT_NE(whole, RandomInt(INT64_MIN, INT64_MAX));  // fails once in 2^64 runs
    EXPECT_EQ(RandomText(42, 42), "42");
    const std::string text = RandomText(100, 999);
    // RandomText gives the decimal text of a number in the range, so 100 to 999 always yields
    // three digits.
    EXPECT_EQ(text.size(), 3u);
}

}  // namespace
