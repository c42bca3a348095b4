#include "transfer/download_rules.h"

#include <algorithm>
#include <cmath>

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

std::string UrlToOpen(const std::string& url) {
    if (PosCI("http://", url) > 0 || StartsWith("https://", url, true)) return url;
    return "http://" + url;
}

bool CredentialTarget(const std::string& url, std::string& host, std::string& objectName) {
    const std::string plain = ReplaceAllCI(url, "http://", "");
    const size_t slash = plain.find('/');
    if (slash == std::string::npos) {
        host.clear();
        objectName.clear();
        return false;
    }
    host = plain.substr(0, slash);
    objectName = "/" + plain.substr(slash + 1);
    return true;
}

std::string DownloadDisplayName(const std::string& url) {
    return FileNameOf(url);
}

std::string TemporaryDownloadPath(const std::string& target, uint32_t expectedSize, uint32_t lastModifiedStamp) {
    return target + "." + IntText(static_cast<uint32_t>(expectedSize + lastModifiedStamp));
}

uint32_t TransferChunk(uint32_t expectedSize) {
    return std::clamp<uint32_t>(expectedSize / 10, 1, 8192);
}

int64_t ChunkPosition(int64_t bytesReceived, uint32_t chunk) {
    // Halves go to the even neighbour, as the progress bar has always counted.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(bytesReceived) / chunk)) + 1;
}

int64_t ChunkTotal(uint32_t expectedSize, uint32_t chunk) {
    return (static_cast<int64_t>(expectedSize) + chunk - 1) / chunk + 1;
}
