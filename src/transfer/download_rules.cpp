/*
 * Network-free helpers for an HTTP download: parsing the URL and credential target, naming
 * temporary and leftover files, sizing reads, placing the progress bar and reading the
 * Content-Range total.
 */
#include "transfer/download_rules.h"

#include <algorithm>
#include <cmath>

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

std::string UrlToOpen(const std::string& url) {
    if (PosCI("http://", url) > 0 || StartsWith("https://", url, true)) return url;
    return "http://" + url;
}

bool CredentialTarget(const std::string& url, std::string& host, uint16_t& port, std::string& objectName) {
    constexpr uint16_t kHttpPort = 80;
    const std::string plain = ReplaceAllCI(url, "http://", "");
    const size_t slash = plain.find('/');
    host.clear();
    objectName.clear();
    port = kHttpPort;
    if (slash == std::string::npos) return false;
    host = plain.substr(0, slash);
    objectName = "/" + plain.substr(slash + 1);
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
        const std::string number = host.substr(colon + 1);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
        const long value = number.size() <= 5 ? std::stol(number) : 0;
        if (value < 1 || value > 65535) return false;
        port = static_cast<uint16_t>(value);
        host.resize(colon);
    }
    return true;
}

std::string DownloadDisplayName(const std::string& url) {
    return FileNameOf(url);
}

std::string TemporaryDownloadPath(const std::string& target, uint32_t expectedSize, uint32_t lastModifiedStamp) {
    // The sum wraps in 32 bits: 0xFFFFFFFF plus a stamp of 5 gives the suffix 4.
    return target + "." + IntText(static_cast<uint32_t>(expectedSize + lastModifiedStamp));
}

bool IsPartialDownloadName(const std::string& targetName, const std::string& fileName) {
    const size_t numberAt = targetName.size() + 1;
    // size > numberAt requires at least one character after the dot, and every character there
    // must be a digit.
    if (fileName.size() <= numberAt || !StartsWith(targetName + ".", fileName, true)) return false;
    return fileName.find_first_not_of("0123456789", numberAt) == std::string::npos;
}

uint32_t TransferChunk(uint32_t expectedSize) {
    // Size 5000 reads 500 at a time; size 5 would give 0 and reads 1; the unknown size 0xFFFFFFFF
    // reads 8192.
    return std::clamp<uint32_t>(expectedSize / 10, 1, 8192);
}

int64_t ChunkPosition(int64_t bytesReceived, uint32_t chunk) {
    // Halves go to the even neighbour, as the progress bar has always counted.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(bytesReceived) / chunk)) + 1;
}

int64_t ChunkTotal(uint32_t expectedSize, uint32_t chunk) {
    // Ceiling plus one, matching ChunkPosition's start at 1: size 5000 with chunk 500 gives 11,
    // and 5000 received bytes reach position 11.
    return (static_cast<int64_t>(expectedSize) + chunk - 1) / chunk + 1;
}

int64_t ContentRangeTotal(const std::string& contentRange) {
    const size_t slash = contentRange.rfind('/');
    if (slash == std::string::npos) return -1;
    const std::string total = Trim(contentRange.substr(slash + 1));
    // Up to 18 digits always fits in int64_t, so ParseInt64 cannot overflow here.
    if (total.empty() || total.size() > 18 || total.find_first_not_of("0123456789") != std::string::npos) return -1;
    return ParseInt64(total, -1);
}
