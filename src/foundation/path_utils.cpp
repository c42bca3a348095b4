#include "foundation/path_utils.h"

#include <cctype>

namespace {

constexpr char kSeparator = '\\';
constexpr const char* kPathDelimiters = "\\/:";

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && path.back() == kSeparator;
}

}  // namespace

// Double-byte code pages can hold 0x5C as the trail byte of a character; that takes the
// system's lead-byte table, which the portable core does not have, so every trailing 0x5C
// counts as a separator here.
std::string WithSeparator(const std::string& path, bool separator) {
    std::string result = path;
    if (result.size() > 2 && EndsWithSeparator(result)) result.pop_back();
    if (separator && !(result.size() <= 2 && EndsWithSeparator(result))) result += kSeparator;
    return result;
}

std::string FolderWithSeparator(const std::string& folder, bool separator) {
    return folder.empty() ? folder : WithSeparator(folder, separator);
}

std::string WithoutSeparator(const std::string& path) {
    if (path.size() == 1 && path[0] == kSeparator) return "";
    std::string result = path;
    if (EndsWithSeparator(result)) result.pop_back();
    return result;
}

std::string FileNameOf(const std::string& path) {
    const size_t last = path.find_last_of(kPathDelimiters);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t last = path.find_last_of(kPathDelimiters);
    return last == std::string::npos ? "" : path.substr(0, last + 1);
}

std::string DiskRootOf(std::string& path, bool forceRoot) {
    for (char& c : path)
        if (c == '/') c = kSeparator;
    if (path.empty()) return "";
    if (forceRoot || path.size() < 3) {
        const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        return std::string(1, drive) + ":\\";
    }
    // The third character is the root's own separator; the next one ends the first level.
    const size_t cut = path.find(kSeparator, 3);
    return cut == std::string::npos ? path : path.substr(0, cut);
}

std::string CleanPath(const std::string& path, bool dropTrailingSeparator) {
    const bool network = path.size() >= 2 && path[0] == kSeparator && path[1] == kSeparator;
    std::string result = network ? path.substr(0, 2) : "";
    for (size_t i = result.size(); i < path.size(); ++i) {
        if (path[i] == kSeparator && !result.empty() && result.back() == kSeparator) continue;
        result += path[i];
    }
    return dropTrailingSeparator ? WithoutSeparator(result) : result;
}
