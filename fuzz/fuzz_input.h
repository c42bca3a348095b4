// How a fuzzer input is laid out, shared by the fuzzer and the seed maker.
//
//   byte 0        option bits (below)
//   one volume:   the rest is the first volume
//   two volumes:  u32 n (little-endian), then the first volume (n bytes, fewer when the input
//                 is shorter), then the second volume (the rest)
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_input {

// Store each volume's own checksum in its trailer before reading, so that inputs get past
// the checksum to the records instead of stopping at a mismatch.
constexpr uint8_t kStoreOwnChecksum = 0x01;
constexpr uint8_t kTwoVolumes = 0x02;
constexpr uint8_t kForcePrompt = 0x04;
constexpr uint8_t kAgentCopy = 0x08;

struct Volumes {
    uint8_t Options = 0;
    std::string First, Second;  // Second is empty for a single volume
};

inline uint32_t LoadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

inline Volumes Split(const uint8_t* data, size_t size) {
    Volumes volumes;
    if (size == 0) return volumes;
    volumes.Options = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    if (!(volumes.Options & kTwoVolumes) || left < 4) {
        volumes.First.assign(rest, left);
        return volumes;
    }
    size_t firstSize = LoadU32(data + 1);
    rest += 4;
    left -= 4;
    if (firstSize > left) firstSize = left;
    volumes.First.assign(rest, firstSize);
    volumes.Second.assign(rest + firstSize, left - firstSize);
    return volumes;
}

inline std::string Join(uint8_t options, const std::string& first, const std::string& second = std::string()) {
    std::string input(1, static_cast<char>(options));
    if (options & kTwoVolumes) {
        auto n = static_cast<uint32_t>(first.size());
        for (int i = 0; i < 4; ++i) input += static_cast<char>(n >> (8 * i) & 0xFF);
    }
    return input + first + second;
}

}  // namespace fuzz_input
