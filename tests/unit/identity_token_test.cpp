// Identity tokens: the builder's scrambling and the launcher's descrambling.
#include <gtest/gtest.h>

#include <set>

#include "foundation/text_utils.h"
#include "package/identity_token.h"

namespace {

// The fallback is the decimal text of a number from 0 to 99998.
bool IsFallback(const std::string& text) {
    int64_t value = ParseInt64(text, -1);
    return !text.empty() && value >= 0 && value <= 99998 && IntText(value) == text;
}

// Hexadecimal digits shifted up by 50, as the token text stores them.
std::string Shifted(const std::string& hex) {
    std::string text = hex;
    for (char& c : text) c = static_cast<char>(c + 50);
    return text;
}

}  // namespace

TEST(IdentityToken, RoundTripsAnyText) {
    const std::string tokens[] = {"", "A", "ID-1", "Product 2024 {5F3A-11}", std::string("\x01\xFF|x\x7F", 5),
                                  std::string(200, 'z')};
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(DescrambleToken(ScrambleToken(token)), token);
    }
}

TEST(IdentityToken, TwoScramblingsDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) seen.insert(ScrambleToken("same token"));
    EXPECT_GT(seen.size(), 15u);
}

TEST(IdentityToken, ScrambledTextStaysPrintableAndListSafe) {
    std::string text = ScrambleToken(std::string("\x00\x01\x02|", 4));
    for (char c : text) {
        EXPECT_GE(c, 'b');
        EXPECT_LE(c, 'x');
    }
}

TEST(IdentityToken, HandMadeTextDescrambles) {
    // Bytes before masking: key 0x10, pads 0 and 1, token "OK", checksum, key 0x13.
    // x = 0x10 ^ 0x13 = 0x03; masked: 03 02 4C 48; checksum = 10+03+02+4C+48+13 = 0xBC.
    EXPECT_EQ(DescrambleToken(Shifted("100302" "4C48" "BC" "13")), "OK");
}

TEST(IdentityToken, DamagedTextGivesTheRandomFallback) {
    std::string good = Shifted("100302" "4C48" "BC" "13");
    std::string badChecksum = Shifted("100302" "4C48" "BD" "13");
    const std::string cases[] = {"", "bbbbbbbb", "short", badChecksum, "not a token at all!"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(IsFallback(DescrambleToken(text))) << DescrambleToken(text);
    }
    // Two failures compare equal only by chance.
    std::set<std::string> seen;
    for (int i = 0; i < 10; ++i) seen.insert(DescrambleToken(badChecksum));
    EXPECT_GT(seen.size(), 5u);
    EXPECT_EQ(DescrambleToken(good), "OK");
}

TEST(IdentityToken, PaddingLengthsBeyondTheTextGiveEmptyNotACrash) {
    // Pads of 0xF0 and 0x0F after unmasking: far more than the 6 bytes hold.
    // key 0x00, masked pads F0 0F, data 41, checksum 00+F0+0F+41+00 = 0x140 -> 0x40, key 0x00.
    EXPECT_EQ(DescrambleToken(Shifted("00F00F41" "40" "00")), "");
}
