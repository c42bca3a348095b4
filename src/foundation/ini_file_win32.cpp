/*
 * Reads and writes INI values through the Windows private profile functions. Integers pass as
 * decimal text through IntText and ParseInt64.
 */
#include "foundation/ini_file_win32.h"

#include <windows.h>

#include <vector>

#include "foundation/text_utils.h"

namespace {

// One more than the longest value returned, leaving room for the terminating null.
constexpr DWORD kIniValueBufferSize = 10241;

}  // namespace

std::string ReadIniString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& def) {
    if (section.empty())
        return def;
    std::vector<char> buffer(kIniValueBufferSize, '\0');
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                                  kIniValueBufferSize, path.c_str());
    // A length of 0 (empty value, or missing key with an empty default) falls back to def.
    if (length > 0)
        return std::string(buffer.data(), length);
    return def;
}

int64_t ReadIniInt(const std::string& path, const std::string& section, const std::string& key,
                   int64_t def) {
    // The default goes in as text so that a missing key reads back as def; ParseInt64 also gets
    // def as its fallback.
    return ParseInt64(ReadIniString(path, section, key, IntText(def)), def);
}

bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                      path.c_str()) != FALSE;
}

bool WriteIniInt(const std::string& path, const std::string& section, const std::string& key,
                 int64_t value) {
    return WriteIniString(path, section, key, IntText(value));
}
