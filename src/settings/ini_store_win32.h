// The settings store on the real INI files of the system.
#pragma once
#include <string>
#include <vector>

#include "settings/ini_store.h"

// The real INI files, through the system's profile functions. A write never edits the file in
// place, where a crash or a power loss halfway would leave it cut: the profile functions write
// into a copy beside it, which then replaces the file in one rename.
class WinIniStore : public IniStore {
public:
    std::string Read(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& def) override;
    bool WriteAll(const std::string& path, const std::vector<IniValue>& values) override;

protected:
    // The last step of a write: the written copy takes the file's name. Tests fail it to see
    // what an interrupted write leaves.
    virtual bool MoveOver(const std::string& copy, const std::string& path);
};
