// The fixed record at the very end of every package file (and volume file).
#pragma once
#include <cstdint>

constexpr uint32_t kPackageSignature = 0x4A3B2C1D;
constexpr uint32_t kTrailerLength = 74;
// Stored or computed checksum value meaning "not compared".
constexpr uint32_t kChecksumNotCompared = 1234;
// Packages larger than this are never summed (their checksum reads 1234).
constexpr int64_t kChecksumSizeLimit = 52428800;
constexpr int kSpaceRequiredCount = 9;

// Bits of PackageTrailer::Options.
enum PackageOption : uint8_t {
    kOptConfirmTempDrive = 0x01,
    kOptContinuesOnNextVolume = 0x02,
    kOptCopyToTempFirst = 0x04,
    kOptShowActivityBar = 0x08,
    kOptAgentRunLog = 0x10,
};

// Byte offsets of the fields within the trailer.
namespace trailer_offset {
constexpr int FormatByte = 0;
constexpr int HeaderBlockCount = 1;
constexpr int PackageStart = 4;
constexpr int FileCount = 8;
constexpr int Signature = 12;
constexpr int StoredChecksum = 16;
constexpr int Reserved20 = 20;
constexpr int SpaceRequired = 28;
constexpr int Reserved64 = 64;
constexpr int Options = 65;
constexpr int DownloadPackage = 66;
constexpr int AskBeforeDownload = 67;
constexpr int WriteAgentCopy = 68;
constexpr int IsUpdateAgent = 69;
constexpr int TrailerLength = 70;
}  // namespace trailer_offset

struct PackageTrailer {
    uint8_t FormatByte = 0;
    uint8_t HeaderBlockCount = 0;
    uint8_t Reserved2[2] = {};
    uint32_t PackageStart = 0;
    uint32_t FileCount = 0;
    uint32_t Signature = 0;
    uint32_t StoredChecksum = 0;
    uint8_t Reserved20[8] = {};
    uint32_t SpaceRequired[kSpaceRequiredCount] = {};
    uint8_t Reserved64 = 0;
    uint8_t Options = 0;
    uint8_t DownloadPackage = 0;
    uint8_t AskBeforeDownload = 0;
    uint8_t WriteAgentCopy = 0;
    uint8_t IsUpdateAgent = 0;
    uint32_t TrailerLength = 0;

    static PackageTrailer Decode(const unsigned char (&bytes)[kTrailerLength]);
    void Encode(unsigned char (&bytes)[kTrailerLength]) const;
    bool HasOption(PackageOption bit) const { return (Options & bit) != 0; }
};
