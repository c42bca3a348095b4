/*
 * Computes a reflected CRC-32 one bit at a time, inverting before and after so that calls can be
 * chained.
 */
#include "foundation/crc32_bitwise.h"

uint32_t Crc32Bitwise(uint32_t crc, const unsigned char* bytes, size_t size) {
    uint32_t value = ~crc;
    for (size_t i = 0; i < size; ++i) {
        value ^= bytes[i];
        // 0u - (value & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in without a branch.
        for (int bit = 0; bit < 8; ++bit) value = value >> 1 ^ (0xEDB88320u & (0u - (value & 1u)));
    }
    return ~value;
}
