// Placeholders in angle brackets ("<InstallDir>\tool.exe", "<Date=6>") turned into concrete
// texts. The rules are portable; what the machine knows (clock, names, folders, registry)
// comes through PlaceholderSource, which the Win32 side answers from the system.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "folders/shell_folders.h"

// What an installation tells the expansion. The launcher sets only the three folders.
struct PlaceholderValues {
    std::string InstallFolder;    // "<InstallDir>", "<Application Folder>"
    std::string SharedFolder;     // "<InstallCommonDir>", "<Common Folder>"
    std::string AuxiliaryFolder;  // "<InstallAuxDir>", "<Auxiliary Folder>"
    // Self-delimited list of "<Name>=value" items.
    std::string Variables;
    // The value of a named installer variable; none installed gives empty texts.
    std::function<std::string(const std::string& name)> Provider;
    int64_t LastExitCode = 0;
    double RequiredFreeDiskSpace = 0;  // bytes
    // Self-delimited list of file paths for "<ServiceDir>".
    std::string ServiceFiles;
};

// The process's values (see foundation/process_wide_values.h).
PlaceholderValues& ProcessPlaceholderValues();
void SetInstallFolders(const std::string& installFolder, const std::string& sharedFolder,
                       const std::string& auxiliaryFolder);

// What the machine knows. Folders come without a trailing "\"; anything unknown is empty.
class PlaceholderSource {
public:
    virtual ~PlaceholderSource() = default;
    // Local time as seconds since 1899-12-30 00:00 (foundation/date_time.h).
    virtual int64_t Now() = 0;
    virtual std::string DateSeparator() = 0;
    virtual std::string TimeSeparator() = 0;
    // Full name of month 1..12 in the user's language.
    virtual std::string MonthName(int month) = 0;

    virtual std::string LoggedUserName() = 0;
    virtual std::string RegisteredOwner() = 0;
    virtual std::string RegisteredOrganization() = 0;
    virtual std::string ComputerName() = 0;
    virtual std::string UserDomain() = 0;

    // A registry value by full key path; empty when missing.
    virtual std::string RegistryString(const std::string& keyPath, const std::string& valueName) = 0;
    virtual bool FolderExists(const std::string& path) = 0;

    virtual std::string WindowsFolder() = 0;
    virtual std::string SystemFolder() = 0;
    virtual std::string System16Folder() = 0;
    virtual std::string TempFolder() = 0;
    // Folder of the running launcher.
    virtual std::string OwnFolder() = 0;
    // Folder of the /OriginExe= file, else of the running launcher.
    virtual std::string OriginFolder() = 0;
    virtual std::string Special(SpecialFolder folder) = 0;
    // Run-time folder 1..8.
    virtual std::string RunTimeFolder(int number) = 0;
    // Full, normalised form of a path, relative to the current folder.
    virtual std::string FullPath(const std::string& path) = 0;
};

struct ExpandOptions {
    std::string FolderSuffix;  // joined to a folder that something other than a blank follows
    bool ResolveDots = false;
    bool UserVariables = false;
    bool Folders = false;
};

// The text with every placeholder it knows replaced, matched without regard to case. What
// a placeholder is replaced by is never searched for placeholders again. Unknown names and
// date codes stay as they are.
std::string ExpandPlaceholders(const std::string& text, const ExpandOptions& options,
                               const PlaceholderValues& values, PlaceholderSource& source);
