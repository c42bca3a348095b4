#include "package/identity_token.h"

#include "foundation/scramble_text.h"
#include "foundation/text_utils.h"

namespace {

constexpr unsigned char kDigitShift = 50;

int RandomBetween(int low, int high) {
    return static_cast<int>(RandomInt(low, high));
}

}  // namespace

std::string DescrambleToken(const std::string& text) {
    std::string fallback = RandomText(0, 99998);

    std::string shifted = text;
    for (char& c : shifted) c = static_cast<char>(static_cast<unsigned char>(c) - kDigitShift);
    std::string b;
    for (size_t i = 0; i < shifted.size(); i += 2)
        b += static_cast<char>(static_cast<unsigned char>(ParseHex(shifted.substr(i, 2))));

    size_t n = b.size();
    if (n <= 4) return fallback;
    auto at = [&b](size_t i) { return static_cast<unsigned char>(b[i]); };
    unsigned char sum = 0;
    for (size_t i = 0; i < n; ++i)
        if (i != n - 2) sum = static_cast<unsigned char>(sum + at(i));
    if (sum != at(n - 2)) return fallback;

    unsigned char x = at(0) ^ at(n - 1);
    for (size_t i = 1; i <= n - 2; ++i) b[i] = static_cast<char>(at(i) ^ x);

    // Offsets come from the text itself: clamp them instead of trusting them.
    size_t padBefore = at(1), padAfter = at(2);
    size_t start = padBefore + 3;
    if (n < padBefore + padAfter + 4 + 1 || start >= n) return std::string();
    size_t count = n - padBefore - padAfter - 4;
    return b.substr(start, count);
}

std::string ScrambleToken(const std::string& token) {
    // Layout before masking: key a, padBefore, padAfter, padding, token, padding,
    // checksum, key c. The reader takes the token plus one byte after it, so padAfter counts
    // the byte after the token too and is at least 1.
    int padBefore = RandomBetween(0, 7);
    int padAfter = RandomBetween(1, 8);
    std::string b;
    b += static_cast<char>(RandomBetween(0, 255));
    b += static_cast<char>(padBefore);
    b += static_cast<char>(padAfter);
    for (int i = 0; i < padBefore; ++i) b += static_cast<char>(RandomBetween(0, 255));
    b += token;
    for (int i = 0; i < padAfter - 1; ++i) b += static_cast<char>(RandomBetween(0, 255));
    b += '\0';  // checksum, filled below
    b += static_cast<char>(RandomBetween(0, 255));

    size_t n = b.size();
    unsigned char x = static_cast<unsigned char>(b[0]) ^ static_cast<unsigned char>(b[n - 1]);
    for (size_t i = 1; i + 2 < n; ++i) b[i] = static_cast<char>(static_cast<unsigned char>(b[i]) ^ x);
    unsigned char sum = 0;
    for (size_t i = 0; i < n; ++i)
        if (i != n - 2) sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(b[i]));
    b[n - 2] = static_cast<char>(sum);

    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : b) {
        text += static_cast<char>(kHex[c >> 4] + kDigitShift);
        text += static_cast<char>(kHex[c & 15] + kDigitShift);
    }
    return text;
}
