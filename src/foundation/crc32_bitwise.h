// CRC-32 (the polynomial of zlib and gzip) computed bit by bit: no tables, a few dozen bytes of
// code, for places where speed does not count.
#pragma once
#include <cstddef>
#include <cstdint>

// Continues `crc` (0 to start) over `size` bytes, as zlib's crc32() does.
uint32_t Crc32Bitwise(uint32_t crc, const unsigned char* bytes, size_t size);
