// Access to INI files by path, key by key. The Win32 shell reads and writes the real files;
// tests use a map. Every call opens the file anew, so another process's change shows at once.
#pragma once
#include <string>

class IniStore {
public:
    virtual ~IniStore() = default;
    virtual std::string Read(const std::string& path, const std::string& section, const std::string& key,
                             const std::string& def) = 0;
    virtual bool Write(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& value) = 0;
};
