// Byte-level building blocks for hand-made package fixtures.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/binary_file.h"
#include "package/package_trailer.h"

inline std::string U32(uint32_t value) {
    unsigned char bytes[4];
    PutU32(bytes, value);
    return std::string(reinterpret_cast<char*>(bytes), 4);
}

inline std::string TrailerBytes(const PackageTrailer& trailer) {
    unsigned char bytes[kTrailerLength];
    trailer.Encode(bytes);
    return std::string(reinterpret_cast<char*>(bytes), kTrailerLength);
}

// A minimal executable image of `size` bytes: "MZ", "PE" at 256, the end marker at 248..255.
inline std::string StubImage(size_t size, uint32_t endMarker = 0) {
    std::string image(size, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[256] = 'P';
    image[257] = 'E';
    image.replace(252, 4, U32(endMarker));
    return image;
}

// A trailer as the builder writes it, for a package whose first entry is at `start`.
inline PackageTrailer SampleTrailer(uint32_t start) {
    PackageTrailer t;
    t.FormatByte = 1;
    t.HeaderBlockCount = 2;
    t.PackageStart = start;
    t.FileCount = 1;
    t.Signature = kPackageSignature;
    t.StoredChecksum = kChecksumNotCompared;
    for (int i = 0; i < kSpaceRequiredCount; ++i) t.SpaceRequired[i] = 1000 + i;
    t.Options = kOptConfirmTempDrive | kOptAgentRunLog;
    t.WriteAgentCopy = 1;
    t.IsUpdateAgent = 7;
    t.TrailerLength = kTrailerLength;
    return t;
}

inline std::string HeaderBlock(const std::string& text) {
    return U32(static_cast<uint32_t>(text.size())) + text;
}

// A record framed as the package stores it: a negative length for stored bytes.
inline std::string StoredRecord(const std::string& body) {
    return U32(static_cast<uint32_t>(-static_cast<int32_t>(body.size()))) + body;
}

// A record body: the name header, a zero byte, the contents.
inline std::string Body(const std::string& header, const std::string& contents) {
    return header + std::string(1, '\0') + contents;
}

// A bare volume: optional header blocks, the given records, and a trailer that is not summed.
inline std::string BareVolume(const std::string& headerBlocks, const std::string& records, bool continues,
                              uint32_t signature = kPackageSignature, uint32_t checksum = kChecksumNotCompared) {
    PackageTrailer trailer = SampleTrailer(0);
    trailer.Options = continues ? kOptContinuesOnNextVolume : 0;
    trailer.Signature = signature;
    trailer.StoredChecksum = checksum;
    return headerBlocks + records + TrailerBytes(trailer);
}
