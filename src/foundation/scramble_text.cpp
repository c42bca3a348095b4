/*
 * Scrambling XORs the text with a mask that depends on each byte's position and a one-byte key,
 * then prefixes the marker and the key, optionally writing the result as hex digits. Unscrambling
 * decodes the hex, checks the marker, reads the key that follows it and applies the same XOR,
 * which undoes itself. ScrambleText draws its key from RandomInt. RandomInt rejects some draws so
 * that the range stays uniform.
 */
#include "foundation/scramble_text.h"

#include <cstdint>
#include <utility>

#include "foundation/system_random.h"
#include "foundation/text_utils.h"

namespace {

constexpr size_t kMarkerLength = sizeof kScrambledMarker - 1;
constexpr int kLowestKey = 33;
constexpr int kHighestKey = 122;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Byte i (1-based) is XORed with i + k at odd and i - k at even positions, modulo 256, so
// the same call undoes itself.
void XorWithKey(std::string& text, int key) {
    const uint32_t k = static_cast<uint32_t>(key);
    for (size_t i = 1; i <= text.size(); ++i) {
        const uint32_t position = static_cast<uint32_t>(i);
        // Unsigned arithmetic wraps and only the low byte is used. With k = 40, byte 1 is XORed
        // with 41 and byte 2 with the low byte of 2 - 40, which is 218.
        const uint32_t offset = (i % 2 == 1) ? position + k : position - k;
        text[i - 1] = static_cast<char>(static_cast<unsigned char>(text[i - 1]) ^ (offset & 0xFFu));
    }
}

}  // namespace

std::string ScrambleTextWithKey(const std::string& text, bool scramble, bool hex, int key) {
    if (text.empty())
        return text;
    // Only unscrambling reads hex input; scrambling always starts from the plain text.
    std::string work = (!scramble && hex) ? HexToBytes(text) : text;
    // Comparing a text shorter than the marker just reports a mismatch, so such a text counts as
    // unmarked.
    const bool marked = work.compare(0, kMarkerLength, kScrambledMarker) == 0;
    if (marked == scramble)
        return text;
    if (!scramble) {
        // A marker with nothing after it holds an empty text.
        if (work.size() <= kMarkerLength + 1)
            return "";
        // The key byte is read back unsigned, so any key from 0 to 255 round-trips, not only those
        // from 33 to 122.
        key = static_cast<unsigned char>(work[kMarkerLength]);
        work.erase(0, kMarkerLength + 1);
    }
    XorWithKey(work, key);
    if (!scramble)
        return work;
    // The key is stored as one character right after the marker, which is where the unscramble
    // branch reads it from.
    work = kScrambledMarker + std::string(1, static_cast<char>(key)) + work;
    return hex ? HexDump(work, false, false) : work;
}

std::string ScrambleText(const std::string& text, bool scramble, bool hex, std::string& result) {
    result = ScrambleTextWithKey(text, scramble, hex,
                                 static_cast<int>(RandomInt(kLowestKey, kHighestKey)));
    return result;
}

std::string ScrambleText(const std::string& text, bool scramble, bool hex) {
    std::string result;
    return ScrambleText(text, scramble, hex, result);
}

std::string HexDump(const std::string& bytes, bool blankSeparator, bool prefix) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string result;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (prefix)
            result += "0x";
        result += kDigits[byte >> 4];
        result += kDigits[byte & 0x0F];
        // For example, 9 bytes give "00 00 00 00 00 00 00 00  00 ".
        if (blankSeparator) {
            result += ' ';
            if ((i + 1) % 8 == 0)
                result += ' ';
        }
    }
    return result;
}

std::string HexToBytes(const std::string& text) {
    std::string bytes;
    // Pairs are read from the start, so "4A4" gives one byte and a stray "G" ends decoding there.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

int64_t RandomInt(int64_t low, int64_t high) {
    if (high < low)
        std::swap(low, high);
    // The span wraps to 0 only for the full int64 range, where any 64 random bits are acceptable.
    const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1;  // 0: every value
    uint64_t bits = SystemRandom64();
    if (span != 0) {
        // Draws at or past the last whole multiple of the span are drawn again, so that every
        // value of the range is as likely as any other.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        while (bits >= limit) bits = SystemRandom64();
        bits %= span;
    }
    // The addition is done unsigned to avoid signed overflow; the result stays within low..high.
    return static_cast<int64_t>(static_cast<uint64_t>(low) + bits);
}

std::string RandomText(int64_t low, int64_t high) {
    return IntText(RandomInt(low, high));
}
