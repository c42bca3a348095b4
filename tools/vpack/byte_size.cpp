/*
 * Turns a size text into bytes. A last K, M or G in either case multiplies the digits by 2^10,
 * 2^20 or 2^30, so "2G" gives 2147483648. A sign, a space, no digits or a product past INT64_MAX
 * gives -1.
 */
#include "commands.h"

#include "foundation/text_utils.h"

int64_t ParseByteSize(const std::string& text) {
    std::string digits = text;
    int64_t unit = 1;
    if (!text.empty()) {
        switch (text.back()) {
        case 'K': case 'k': unit = int64_t{1} << 10; break;
        case 'M': case 'm': unit = int64_t{1} << 20; break;
        case 'G': case 'g': unit = int64_t{1} << 30; break;
        }
        if (unit > 1) digits.pop_back();
    }
    // Eighteen digits stay below INT64_MAX, so the digits alone cannot overflow before the unit
    // check.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) return -1;
    int64_t value = ParseInt64(digits, -1);
    if (value < 0 || value > INT64_MAX / unit) return -1;
    return value * unit;
}
