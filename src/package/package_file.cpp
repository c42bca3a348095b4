#include "package/package_file.h"

#include <algorithm>
#include <memory>
#include <bit>
#include <cstring>
#include <vector>

bool IsPeImageBytes(const std::string& b) {
    return b.size() >= static_cast<size_t>(kPeSignatureOffset + 2) && b[0] == 'M' && b[1] == 'Z' &&
           b[kPeSignatureOffset] == 'P' && b[kPeSignatureOffset + 1] == 'E';
}

bool IsPeImage(InputFile& file) {
    char mz[2], pe[2];
    return file.ReadAt(0, mz, 2) == 2 && mz[0] == 'M' && mz[1] == 'Z' &&
           file.ReadAt(kPeSignatureOffset, pe, 2) == 2 && pe[0] == 'P' && pe[1] == 'E';
}

uint64_t ReadEndMarker(InputFile& file) {
    uint32_t high = 0, low = 0;
    if (!file.ReadU32At(kEndMarkerOffset, high) || !file.ReadU32At(kEndMarkerOffset + 4, low))
        return 0;
    return static_cast<uint64_t>(high) << 32 | low;
}

int64_t PackageEnd(InputFile& file) {
    if (IsPeImage(file)) {
        uint64_t marker = ReadEndMarker(file);
        if (marker > 0) return marker > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(marker);
    }
    return file.Size();
}

void ReadTrailer(InputFile& file, PackageTrailer& record) {
    int64_t end = file.Size();
    if (IsPeImage(file)) {
        uint64_t marker = ReadEndMarker(file);
        // A marker beyond the file cannot hold a trailer; it reads as nothing below.
        if (marker > 0) end = marker > static_cast<uint64_t>(end) ? -1 : static_cast<int64_t>(marker);
    }
    uint32_t length = 0;
    if (end >= 4 && !file.ReadU32At(end - 4, length)) length = 0;

    unsigned char bytes[kTrailerLength] = {};
    uint32_t n = std::min<uint32_t>(kTrailerLength, length);
    int64_t position = end - static_cast<int64_t>(length);
    // Only a trailer that lies wholly inside the file is read; anything else stays zero.
    if (n > 4 && end >= 0 && position >= 0) {
        size_t got = file.ReadAt(position, bytes, n - 4);
        if (got < n - 4) std::memset(bytes, 0, sizeof bytes);
    }
    record = PackageTrailer::Decode(bytes);
    record.TrailerLength = n;
    if (record.HeaderBlockCount == 0) record.HeaderBlockCount = 2;
}

namespace {

// Little-endian words: on the targets we build for, a plain load is the word itself.
static_assert(std::endian::native == std::endian::little);
uint32_t SumWords(const unsigned char* bytes, size_t count) {
    uint32_t sum = 0;
    for (size_t j = 0; j < count; ++j) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * j, 4);
        sum += word;
    }
    return sum;
}

}  // namespace

uint32_t PackageChecksum(const std::string& path, uint32_t trailerLength) {
    InputFile file(path);
    return PackageChecksum(file, trailerLength);
}

uint32_t PackageChecksum(InputFile& file, uint32_t trailerLength) {
    if (!file.IsOpen()) return 0;
    if (file.Size() > kChecksumSizeLimit) return kChecksumNotCompared;

    int64_t size = file.Size();
    uint32_t marker = 0;
    if (IsPeImage(file) && file.ReadU32At(kEndMarkerOffset + 4, marker) && marker != 0) size = marker;
    int64_t remaining = size - static_cast<int64_t>(trailerLength);
    int64_t offset = 0;
    if (marker != 0) {
        remaining -= kChecksumSkippedStub;
        offset = kChecksumSkippedStub;
    }
    if (!file.Seek(offset)) return 0;

    // The sum is defined over 4096-byte blocks, reading on while a block comes back full (so a
    // range ending on a block boundary ends with an empty block). Reading many blocks per call
    // gives the same blocks with far fewer calls.
    // The buffer is not zeroed and no larger than the file needs: a package of a few KiB
    // should not pay for clearing 256 KiB.
    constexpr size_t kBlock = 4096;
    const size_t bufferSize = static_cast<size_t>(std::min<int64_t>(64, file.Size() / kBlock + 1)) * kBlock;
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(bufferSize);
    uint32_t sum = 0;
    bool blockWasFull = true;
    while (blockWasFull) {
        size_t got = file.Read(buffer.get(), bufferSize);
        size_t at = 0;
        do {
            size_t blockSize = std::min(kBlock, got - at);
            size_t words = blockSize / 4;
            // Word j (1-based) counts while remaining - 4j > 4, so only a leading run of the block.
            size_t counted = 0;
            if (remaining > 4) counted = static_cast<size_t>(std::min<int64_t>((remaining - 5) / 4, words));
            sum += SumWords(buffer.get() + at, counted);
            remaining -= static_cast<int64_t>(4 * words);
            if (remaining > 4) sum += kChecksumNotCompared;
            at += blockSize;
            blockWasFull = blockSize == kBlock;
        } while (blockWasFull && at < got);
    }
    return sum;
}

bool ChecksumPasses(uint32_t computed, uint32_t stored) {
    return computed == stored || computed == kChecksumNotCompared || stored == kChecksumNotCompared;
}

uint32_t ClusterSizeOfSpaceIndex(int index) {
    return 256u << index;
}

double SpaceForClusterSize(const PackageTrailer& trailer, uint32_t clusterSize) {
    double result = trailer.SpaceRequired[0];
    for (int i = 1; i < kSpaceRequiredCount; ++i)
        if (clusterSize >= ClusterSizeOfSpaceIndex(i)) result = trailer.SpaceRequired[i];
    return result;
}
