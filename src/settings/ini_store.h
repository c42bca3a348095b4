// Access to INI files by path, key by key. The Win32 shell reads and writes the real files;
// tests use a map. Every call opens the file anew, so another process's change shows at once.
#pragma once
#include <string>
#include <vector>

// The longest text a read gives back; longer values are cut.
inline constexpr size_t kIniStringLimit = 10240;

struct IniValue {
    std::string Section;
    std::string Key;
    std::string Value;
};

class IniStore {
public:
    virtual ~IniStore() = default;
    // The value of key in section; def when the key is missing (or its value empty).
    virtual std::string Read(const std::string& path, const std::string& section, const std::string& key,
                             const std::string& def) = 0;
    // Writes the values into the file at path (made when missing) as one change: the file
    // then holds all of them or, when the write fails at any point, is left as it was.
    virtual bool WriteAll(const std::string& path, const std::vector<IniValue>& values) = 0;

    bool Write(const std::string& path, const std::string& section, const std::string& key,
               const std::string& value) {
        return WriteAll(path, {{section, key, value}});
    }
};
