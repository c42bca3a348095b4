/*
 * Formats a double with fixed decimals exactly. The mantissa and binary exponent are split out of
 * the value's bits, and the mantissa is multiplied by 10^decimals in a BigNumber. It is then
 * shifted by the exponent, with ties-to-even rounding on any bits shifted out, and the integer is
 * printed in decimal with the point inserted.
 */
#include "foundation/fixed_digits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An unsigned integer of any size: 32-bit limbs, least significant first.
class BigNumber {
public:
    // Trim drops the high limb when the value fits in 32 bits, so zero is a single limb of 0.
    explicit BigNumber(uint64_t value) {
        limbs_.push_back(static_cast<uint32_t>(value));
        limbs_.push_back(static_cast<uint32_t>(value >> 32));
        Trim();
    }

    // The carry never exceeds 32 bits, because limb*factor+carry is at most 2^64-2^32. FixedDigits
    // uses (10,0) to scale and (1,1) to round up by one.
    void MultiplyAdd(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
    }

    // Whole limbs are inserted at the low end first; then the remaining bits carry out of each
    // limb into the next.
    void ShiftLeft(unsigned bits) {
        limbs_.insert(limbs_.begin(), bits / 32, 0u);
        const unsigned rest = bits % 32;
        if (rest == 0) return;
        uint32_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint32_t next = limb >> (32 - rest);
            limb = limb << rest | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }

    // Divides by 2^bits and says how the dropped remainder compares with half the divisor:
    // -1 below, 0 exactly half, 1 above (and -1 for no remainder at all).
    int ShiftRightRounding(unsigned bits) {
        int against = -1;
        if (bits > 0) {
            // Bit bits-1 is worth exactly half of 2^bits, and any lower set bit pushes the
            // remainder above half. With bits 3, dropped 101 gives 1 and dropped 100 gives 0.
            const bool halfBit = Bit(bits - 1);
            bool below = false;
            for (unsigned i = 0; i + 1 < bits && !below; ++i) below = Bit(i);
            against = !halfBit ? -1 : below ? 1 : 0;
        }
        const size_t whole = bits / 32;
        // Shifting out every limb leaves zero, but the rounding verdict computed above is still
        // returned.
        if (whole >= limbs_.size()) {
            limbs_.assign(1, 0u);
            return against;
        }
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
        const unsigned rest = bits % 32;
        if (rest != 0) {
            for (size_t i = 0; i < limbs_.size(); ++i) {
                // Each limb takes the low rest bits of the next limb as its high bits; the top
                // limb gets zeros.
                const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - rest) : 0;
                limbs_[i] = limbs_[i] >> rest | high;
            }
        }
        Trim();
        return against;
    }

    bool IsOdd() const { return (limbs_[0] & 1) != 0; }

    // Divides by a small divisor in place and returns the remainder.
    uint32_t DivideBy(uint32_t divisor) {
        uint64_t remainder = 0;
        // Working from the most significant limb down keeps the running remainder below divisor,
        // so current fits in 64 bits.
        for (size_t i = limbs_.size(); i-- > 0;) {
            const uint64_t current = remainder << 32 | limbs_[i];
            limbs_[i] = static_cast<uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        Trim();
        return static_cast<uint32_t>(remainder);
    }

    bool IsZero() const { return limbs_.size() == 1 && limbs_[0] == 0; }

    std::string DecimalText() {
        std::string reversed;
        do {
            // Nine digits come from each division by 10^9, written least significant first and
            // zero-padded to nine. The reversed text's trailing zeros are the number's leading
            // zeros and are dropped, keeping one for zero.
            uint32_t chunk = DivideBy(1000000000u);
            for (int i = 0; i < 9; ++i) {
                reversed += static_cast<char>('0' + chunk % 10);
                chunk /= 10;
            }
        } while (!IsZero());
        while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    bool Bit(unsigned index) const {
        const size_t limb = index / 32;
        return limb < limbs_.size() && (limbs_[limb] >> (index % 32) & 1) != 0;
    }
    void Trim() {
        while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<uint32_t> limbs_;
};

}  // namespace

std::string FixedDigits(double value, int decimals) {
    // Out-of-range requests are clamped rather than rejected.
    decimals = std::clamp(decimals, 0, 60);
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    // Normal numbers get the implicit leading 1. Subnormals (biased 0) lack it and use exponent
    // 1-1075.
    if (biased != 0) mantissa |= uint64_t{1} << 52;
    // The magnitude is mantissa * 2^exponent, exactly.
    const int exponent = (biased == 0 ? 1 : biased) - 1075;

    // Scaled by 10^decimals, the wanted text is that number's integer, rounded.
    BigNumber scaled(mantissa);
    for (int i = 0; i < decimals; ++i) scaled.MultiplyAdd(10, 0);
    if (exponent >= 0) {
        scaled.ShiftLeft(static_cast<unsigned>(exponent));
    } else {
        const int against = scaled.ShiftRightRounding(static_cast<unsigned>(-exponent));
        // Ties round to even. For example, 2.5 with 0 decimals shifts to 2 with exactly half
        // dropped; 2 is even, so it stays 2, while 3.5 becomes 4.
        if (against > 0 || (against == 0 && scaled.IsOdd())) scaled.MultiplyAdd(1, 1);
    }

    std::string digits = scaled.DecimalText();
    // Pads so at least one digit precedes the point: "5" with 2 decimals becomes "005", then
    // "0.05".
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    // The sign comes from the bit alone, so -0.0 and values that round to zero still get a minus.
    return negative ? "-" + digits : digits;
}
