// How a fuzzer input is laid out, shared by the fuzzer and the seed maker.
//
//   byte 0        option bits (below)
//   one volume:   the rest is the first volume
//   two volumes:  u32 n (little-endian), then the first volume (n bytes, fewer when the input
//                 is shorter), then the second volume (the rest)
//
// With kRecordBodies the first volume is given as record bodies instead of bytes: pieces
// separated by kBodySeparator, each a flag byte (bit 0: compress) and the body (name header,
// zero byte, contents). The fuzzer frames them into a sound volume, so that mutations land in
// names, times and contents rather than in lengths and zlib streams.
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "package/package_trailer.h"

namespace fuzz_input {

// Unless this bit is set, each volume's own checksum is stored in its trailer before reading,
// so that a mutated input gets past the checksum to its records instead of stopping there.
constexpr uint8_t kKeepStoredChecksum = 0x01;
constexpr uint8_t kTwoVolumes = 0x02;
constexpr uint8_t kForcePrompt = 0x04;
constexpr uint8_t kAgentCopy = 0x08;
constexpr uint8_t kRecordBodies = 0x10;
constexpr char kBodySeparator = '\xFE';

struct Volumes {
    uint8_t Options = 0;
    std::string First, Second;  // Second is empty for a single volume
};

inline std::string LittleEndian(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

inline uint32_t LoadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// One file record as a package stores it: a negative length before stored bytes, a positive
// one before a zlib stream.
inline std::string FramedRecord(const std::string& body, bool compress) {
    if (!compress) return LittleEndian(static_cast<uint32_t>(-static_cast<int32_t>(body.size()))) + body;
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
              static_cast<uLong>(body.size()), 6);
    packed.resize(size);
    return LittleEndian(static_cast<uint32_t>(packed.size())) + packed;
}

// Entries followed by a trailer whose checksum is not compared.
inline std::string SealedVolume(const std::string& entries, uint32_t fileCount, bool continues) {
    PackageTrailer trailer;
    trailer.FormatByte = 1;
    trailer.HeaderBlockCount = 2;
    trailer.FileCount = fileCount;
    trailer.Signature = kPackageSignature;
    trailer.StoredChecksum = kChecksumNotCompared;
    trailer.Options = continues ? kOptContinuesOnNextVolume : 0;
    trailer.TrailerLength = kTrailerLength;
    unsigned char bytes[kTrailerLength];
    trailer.Encode(bytes);
    return entries + std::string(reinterpret_cast<char*>(bytes), kTrailerLength);
}

inline std::string HeaderBlocks() {
    return LittleEndian(9) + "languages" + LittleEndian(5) + "agent";
}

// The first volume of a kRecordBodies input.
inline std::string VolumeOfBodies(const std::string& pieces, bool continues) {
    std::string records;
    uint32_t count = 0;
    for (size_t start = 0; start < pieces.size();) {
        size_t end = pieces.find(kBodySeparator, start);
        if (end == std::string::npos) end = pieces.size();
        records += FramedRecord(pieces.substr(start + 1, end - start - 1), (pieces[start] & 1) != 0);
        ++count;
        start = end + 1;
    }
    return SealedVolume(HeaderBlocks() + records, count, continues);
}

inline Volumes Split(const uint8_t* data, size_t size) {
    Volumes volumes;
    if (size == 0) return volumes;
    volumes.Options = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    if (!(volumes.Options & kTwoVolumes) || left < 4) {
        volumes.First.assign(rest, left);
    } else {
        size_t firstSize = LoadU32(data + 1);
        rest += 4;
        left -= 4;
        if (firstSize > left) firstSize = left;
        volumes.First.assign(rest, firstSize);
        volumes.Second.assign(rest + firstSize, left - firstSize);
    }
    if (volumes.Options & kRecordBodies)
        volumes.First = VolumeOfBodies(volumes.First, (volumes.Options & kTwoVolumes) != 0);
    return volumes;
}

inline std::string Join(uint8_t options, const std::string& first, const std::string& second = std::string()) {
    std::string input(1, static_cast<char>(options));
    if (options & kTwoVolumes) input += LittleEndian(static_cast<uint32_t>(first.size()));
    return input + first + second;
}

}  // namespace fuzz_input
