// Run-time folders of this machine: the registry, the drives and the not-found box.
#pragma once
#include <string>

#include "folders/run_time_folders.h"

class SystemRunTimeFolders : public RunTimeFolderSystem {
public:
    std::string RegistryString(const std::string& keyPath, const std::string& valueName,
                               bool view64) override;
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    bool FindFileOnDrives(const std::string& fileName, bool network, std::string& found) override;
    bool FindFolderOnDrives(const std::string& folder, bool network, std::string& found) override;
    // An error box with the language file's "RunTimeDir_01" text.
    void ShowNotFound(const std::string& displayName) override;
};

// Slot 1..8 of the process's run-time folders.
std::string RunTimeFolder(int number, bool separator);
