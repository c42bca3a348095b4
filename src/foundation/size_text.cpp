#include "foundation/size_text.h"

#include "foundation/fixed_digits.h"
#include "foundation/text_utils.h"

namespace {

// Commas every three digits of the whole part, counted from the full stop (or the end). A
// leading minus is no digit: "-123.0" stays as it is.
std::string GroupThousands(const std::string& text) {
    const size_t firstDigit = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t stop = text.find('.');
    const size_t wholeEnd = stop == std::string::npos ? text.size() : stop;
    std::string grouped = text;
    for (size_t at = wholeEnd; at > firstDigit + 3; at -= 3) grouped.insert(at - 3, ",");
    return grouped;
}

}  // namespace

std::string FormatSize(bool group, int decimals, int64_t value, int64_t divisor) {
    if (divisor <= 0) divisor = 1;
    std::string text;
    if (decimals >= 1) {
        const double quotient = value == 0 ? 0.0 : static_cast<double>(value) / static_cast<double>(divisor);
        text = FixedDigits(quotient, decimals > 30 ? 30 : decimals);
    } else {
        // Rounded up: a positive remainder adds one; a negative quotient is already rounded up
        // by the truncating division.
        int64_t quotient = value / divisor;
        if (value % divisor > 0) ++quotient;
        text = IntText(quotient);
    }
    return group ? GroupThousands(text) : text;
}

std::string FormatSizeKB(bool group, int decimals, int64_t value) {
    return FormatSize(group, decimals, value, 1024);
}

std::string FormatSizeMB(bool group, int decimals, int64_t value) {
    return FormatSize(group, decimals, value, 1048576);
}
