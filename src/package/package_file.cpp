#include "package/package_file.h"

#include <algorithm>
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

uint32_t PackageChecksum(const std::string& path, uint32_t trailerLength) {
    InputFile file(path);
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

    constexpr size_t kBlock = 4096;
    unsigned char block[kBlock];
    uint32_t sum = 0;
    size_t got;
    do {
        got = file.Read(block, kBlock);
        size_t words = got / 4;
        // Word j (1-based) counts while remaining - 4j > 4, so only a leading run of the block.
        size_t counted = 0;
        if (remaining > 4) counted = static_cast<size_t>(std::min<int64_t>((remaining - 5) / 4, words));
        for (size_t j = 0; j < counted; ++j) sum += GetU32(block + 4 * j);
        remaining -= static_cast<int64_t>(4 * words);
        if (remaining > 4) sum += kChecksumNotCompared;
    } while (got == kBlock);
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
