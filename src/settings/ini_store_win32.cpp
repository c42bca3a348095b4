#include "settings/ini_store_win32.h"

#include "foundation/ini_file_win32.h"

std::string WinIniStore::Read(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& def) {
    return ReadIniString(path, section, key, def);
}

bool WinIniStore::WriteAll(const std::string& path, const std::vector<IniValue>& values) {
    for (const IniValue& value : values)
        if (!WriteIniString(path, value.Section, value.Key, value.Value)) return false;
    return true;
}
