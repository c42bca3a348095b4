// zlib's inflate asks for crc32() only to check gzip streams, which packages never hold (their
// records are zlib streams, checked with Adler-32). Defining it here keeps zlib's 8 KB of
// CRC tables out of launcher.exe; the answer is the same, only slower.
#include <zlib.h>

#include "foundation/crc32_bitwise.h"

extern "C" uLong ZEXPORT crc32(uLong crc, const Bytef* buf, uInt len) {
    if (buf == Z_NULL) return 0;
    return Crc32Bitwise(static_cast<uint32_t>(crc), buf, len);
}
