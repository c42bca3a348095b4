#include "settings/ini_store_win32.h"

#include "foundation/ini_file_win32.h"

std::string WinIniStore::Read(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& def) {
    return ReadIniString(path, section, key, def);
}

bool WinIniStore::Write(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    return WriteIniString(path, section, key, value);
}
