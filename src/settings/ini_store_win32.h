// The settings store on the real INI files of the system.
#pragma once
#include <string>
#include <vector>

#include "settings/ini_store.h"

// The real INI files, through the system's profile functions.
class WinIniStore : public IniStore {
public:
    std::string Read(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& def) override;
    bool WriteAll(const std::string& path, const std::vector<IniValue>& values) override;
};
