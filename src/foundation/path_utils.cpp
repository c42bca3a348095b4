#include "foundation/path_utils.h"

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
