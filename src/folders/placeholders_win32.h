// Placeholder expansion with this machine's values and the process's install folders.
#pragma once
#include <string>

#include "folders/placeholders.h"

// The PlaceholderSource that answers from this machine. It keeps no state of its own, so the free
// ExpandPlaceholders can make one per call. Folder answers come without a trailing separator, and
// any name the system cannot give is empty.
class SystemPlaceholderSource : public PlaceholderSource {
public:
    int64_t Now() override;
    std::string DateSeparator() override;
    std::string TimeSeparator() override;
    std::string MonthName(int month) override;
    std::string LoggedUserName() override;
    std::string RegisteredOwner() override;
    std::string RegisteredOrganization() override;
    std::string ComputerName() override;
    std::string UserDomain() override;
    std::string RegistryString(const std::string& keyPath, const std::string& valueName) override;
    bool FolderExists(const std::string& path) override;
    std::string WindowsFolder() override;
    std::string SystemFolder() override;
    std::string System16Folder() override;
    std::string TempFolder() override;
    std::string OwnFolder() override;
    // Falls back to the launcher's own folder when the /OriginExe switch yields no folder.
    std::string OriginFolder() override;
    std::string Special(SpecialFolder folder) override;
    std::string RunTimeFolder(int number) override;
    // Returns the given path unchanged whenever the system cannot make it full.
    std::string FullPath(const std::string& path) override;
};

// ExpandPlaceholders of the process's values (SetInstallFolders) on this machine.
std::string ExpandPlaceholders(const std::string& text, const std::string& folderSuffix,
                               bool resolveDots, bool userVariables, bool folders);
