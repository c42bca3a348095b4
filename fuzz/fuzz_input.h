// How a fuzzer input is laid out, shared by the fuzzer and the seed maker.
//
//   byte 0        option bits (below)
//   settings      with kSettings: kSettingsSize bytes (see Settings)
//   one volume:   the rest is the first volume
//   more volumes: with kTwoVolumes, two volumes (up to four with Settings::ExtraVolumes): a u32
//                 length (little-endian) for each volume but the last, then the volumes in
//                 order, each cut short when the input is; the last takes the rest
//
// With kRecordBodies the first volume is given as record bodies instead of bytes: pieces
// separated by kBodySeparator, each a flag byte (bit 0: compress) and the body (name header,
// zero byte, contents); an empty piece is an empty stored body. The fuzzer frames them into a sound volume, so that mutations land in
// names, times and contents rather than in lengths and zlib streams.
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "package/package_trailer.h"

namespace fuzz_input {

// Unless this bit is set, each volume's own checksum is stored in its trailer before reading,
// so that a mutated input gets past the checksum to its records instead of stopping there.
constexpr uint8_t kKeepStoredChecksum = 0x01;
constexpr uint8_t kTwoVolumes = 0x02;
constexpr uint8_t kForcePrompt = 0x04;
constexpr uint8_t kAgentCopy = 0x08;
constexpr uint8_t kRecordBodies = 0x10;
constexpr uint8_t kSettings = 0x20;
constexpr char kBodySeparator = '\xFE';

constexpr int kMaxVolumes = 4;
constexpr size_t kSettingsSize = 5;

// The agent copy's name (ExtractRequest::AgentFileName) is one of these: plain, with path parts
// of which only the file part counts, refused, and the names of what the fuzzer plants in the
// target folder (see planted_world.h).
inline const std::vector<std::string>& AgentNames() {
    static const std::vector<std::string> names = {
        "agent.exe",      "C:\\Program Files\\Vellum\\agent.exe",
        "updates/AGENT.EXE", "..",
        "NUL",            "com1.txt",
        "link.txt",       "hard.txt",
        "pipe",           "subdir",
        "C:",             "agent.exe.",
        "readme.txt",     "README.TXT",
        "dangling.txt",   "C:\\x\\CONIN$",
    };
    return names;
}

// Byte 0 of the settings: bits 0-1 extra volumes (with kTwoVolumes), bits 2-5 agent name
// (bits 6-7 unused). Bytes 1-3: MaxBytes (u24, 0: no limit). Byte 4: the memory disk's room in
// units of 32 bytes (0: no limit).
struct Settings {
    int ExtraVolumes = 0;
    int AgentName = 0;
    uint32_t MaxBytes = 0;
    uint32_t DiskRoom = 0;
};

inline std::string EncodeSettings(const Settings& s) {
    std::string bytes(kSettingsSize, '\0');
    bytes[0] = static_cast<char>((s.ExtraVolumes & 3) | (s.AgentName & 15) << 2);
    for (int i = 0; i < 3; ++i) bytes[1 + i] = static_cast<char>(s.MaxBytes >> (8 * i) & 0xFF);
    bytes[4] = static_cast<char>(s.DiskRoom / 32 & 0xFF);
    return bytes;
}

inline Settings DecodeSettings(const uint8_t* b) {
    Settings s;
    s.ExtraVolumes = b[0] & 3;
    s.AgentName = b[0] >> 2 & 15;
    s.MaxBytes = static_cast<uint32_t>(b[1]) | static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]) << 16;
    s.DiskRoom = static_cast<uint32_t>(b[4]) * 32;
    return s;
}

struct Volumes {
    uint8_t Options = 0;
    bool HasSettings = false;
    Settings Set;
    std::vector<std::string> Files;  // volume 1, 2, ... (at least one)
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

// Appends one file record as a package stores it: a negative length before stored bytes, a
// positive one before a zlib stream. The stream is made quickly with a small window and one
// compressor for all records: the fuzzer frames bodies on every run, and any sound stream serves.
inline void AppendRecord(std::string& out, const char* body, size_t size, bool compress) {
    const size_t at = out.size();
    out.append(4, '\0');
    uint32_t length = static_cast<uint32_t>(-static_cast<int32_t>(size));
    if (!compress) {
        out.append(body, size);
    } else {
        static z_stream stream{};
        static const bool ready = deflateInit2(&stream, 1, Z_DEFLATED, 10, 2, Z_DEFAULT_STRATEGY) == Z_OK;
        if (ready && deflateReset(&stream) == Z_OK) {
            out.resize(at + 4 + deflateBound(&stream, static_cast<uLong>(size)));
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body));
            stream.avail_in = static_cast<uInt>(size);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + at + 4);
            stream.avail_out = static_cast<uInt>(out.size() - at - 4);
            deflate(&stream, Z_FINISH);
            out.resize(at + 4 + stream.total_out);
        } else {
            out.resize(at + 4);
        }
        length = static_cast<uint32_t>(out.size() - at - 4);
    }
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(length >> (8 * i) & 0xFF);
}

inline std::string FramedRecord(const std::string& body, bool compress) {
    std::string out;
    AppendRecord(out, body.data(), body.size(), compress);
    return out;
}

// Appends a trailer whose checksum is not compared.
inline void AppendTrailer(std::string& out, uint32_t fileCount, bool continues) {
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
    out.append(reinterpret_cast<char*>(bytes), kTrailerLength);
}

// Entries followed by a trailer whose checksum is not compared.
inline std::string SealedVolume(const std::string& entries, uint32_t fileCount, bool continues) {
    std::string volume = entries;
    AppendTrailer(volume, fileCount, continues);
    return volume;
}

inline std::string HeaderBlocks() {
    return LittleEndian(9) + "languages" + LittleEndian(5) + "agent";
}

// The first volume of a kRecordBodies input.
inline std::string VolumeOfBodies(const char* pieces, size_t size, bool continues) {
    static const std::string headerBlocks = HeaderBlocks();
    std::string volume;
    volume.reserve(headerBlocks.size() + size + size / 8 + 64 + kTrailerLength);
    volume = headerBlocks;
    uint32_t count = 0;
    for (size_t start = 0; start < size;) {
        const void* separator = std::memchr(pieces + start, kBodySeparator, size - start);
        const size_t end = separator ? static_cast<size_t>(static_cast<const char*>(separator) - pieces) : size;
        if (end == start) AppendRecord(volume, "", 0, false);  // an empty piece: an empty body
        else AppendRecord(volume, pieces + start + 1, end - start - 1, (pieces[start] & 1) != 0);
        ++count;
        start = end + 1;
    }
    AppendTrailer(volume, count, continues);
    return volume;
}

inline int VolumeCount(uint8_t options, const Settings& settings) {
    if (!(options & kTwoVolumes)) return 1;
    return 2 + (settings.ExtraVolumes > 2 ? 2 : settings.ExtraVolumes);
}

inline Volumes Split(const uint8_t* data, size_t size) {
    Volumes volumes;
    if (size == 0) {
        volumes.Files.emplace_back();
        return volumes;
    }
    volumes.Options = data[0];
    const uint8_t* at = data + 1;
    size_t left = size - 1;
    if ((volumes.Options & kSettings) && left >= kSettingsSize) {
        volumes.HasSettings = true;
        volumes.Set = DecodeSettings(at);
        at += kSettingsSize;
        left -= kSettingsSize;
    }
    const int count = VolumeCount(volumes.Options, volumes.Set);
    size_t lengths[kMaxVolumes];
    int given = 0;
    for (; given + 1 < count && left >= 4; ++given) {
        lengths[given] = LoadU32(at);
        at += 4;
        left -= 4;
    }
    volumes.Files.reserve(static_cast<size_t>(given) + 1);
    for (int i = 0; i < given; ++i) {
        size_t length = lengths[i];
        if (length > left) length = left;
        volumes.Files.emplace_back(reinterpret_cast<const char*>(at), length);
        at += length;
        left -= length;
    }
    volumes.Files.emplace_back(reinterpret_cast<const char*>(at), left);
    if (volumes.Options & kRecordBodies)
        volumes.Files[0] = VolumeOfBodies(volumes.Files[0].data(), volumes.Files[0].size(), volumes.Files.size() > 1);
    return volumes;
}

inline std::string Join(uint8_t options, const std::vector<std::string>& files, const Settings* settings = nullptr) {
    std::string input(1, static_cast<char>(options | (settings ? kSettings : 0)));
    if (settings) input += EncodeSettings(*settings);
    for (size_t i = 0; i + 1 < files.size(); ++i) input += LittleEndian(static_cast<uint32_t>(files[i].size()));
    for (const std::string& file : files) input += file;
    return input;
}

}  // namespace fuzz_input
