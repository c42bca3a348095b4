/*
 * Checks the bit-by-bit CRC-32 against zlib's crc32: the standard check value for "123456789",
 * zero for empty input, and a 5000-byte pattern at several lengths.
 */
#include "foundation/crc32_bitwise.h"

#include <zlib.h>

#include <string>

#include <gtest/gtest.h>

// zlib's table-driven crc32 is the reference, over whole texts and in pieces.
TEST(Crc32Bitwise, GivesZlibsAnswers) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7919 % 256);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(Crc32Bitwise(0, reinterpret_cast<const unsigned char*>("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(Crc32Bitwise(0, data, 0), 0u);
    for (size_t size : {size_t{1}, size_t{3}, size_t{64}, size_t{4999}, bytes.size()}) {
        SCOPED_TRACE(size);
        const uint32_t expected = static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size)));
        EXPECT_EQ(Crc32Bitwise(0, data, size), expected);
        const size_t half = size / 2;
        // Feeding the first half's CRC in as the start value for the second half must give the
        // one-pass result.
        EXPECT_EQ(Crc32Bitwise(Crc32Bitwise(0, data, half), data + half, size - half), expected);
    }
}
