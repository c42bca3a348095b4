// Run-time folders: up to eight folders of other programs that an installation names, each
// by a definition that says where to look (App Paths, a registry value, a file or a folder
// searched on the drives, a fixed path). A slot is resolved at its first use and kept. The
// launcher defines none, so every slot is the empty text.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

inline constexpr int kRunTimeFolderCount = 8;

// Fields of a definition, a self-delimited list of 22 items; a flag is on when it is "1".
enum RunTimeField {
    kUseAppPath = 0,         // program file name in field 1, looked up under App Paths
    kAppPathProgram = 1,
    kUseRegistry = 2,        // registry key path (with its root) in field 3
    kRegistryPath = 3,
    kUseFileSearch = 4,      // file name in field 5
    kFileName = 5,
    kFileOnFixedDrives = 6,
    kFileOnNetworkDrives = 7,
    kUseFolderSearch = 8,    // folder name in field 9
    kFolderName = 9,
    kFolderOnFixedDrives = 10,
    kFolderOnNetworkDrives = 11,
    kUseFixedPath = 12,      // the path in field 13
    kFixedPath = 13,
    kShowNotFound = 16,
    kSetMissingFlag = 17,
    kHookBeforeFileSearch = 18,
    kHookBeforeFolderSearch = 19,
    kAppPathView = 20,       // registry views, see RegistryView
    kRegistryView = 21,
};

// The registry view of a view field: 0 the program's default (its own view), 2 the 64-bit
// view, above 2 the own view first and then the 64-bit one, anything else the own view.
enum class RegistryView { Own, Wide, OwnThenWide };
RegistryView RegistryViewOf(const std::string& field);

// What resolving asks of the system.
class RunTimeFolderSystem {
public:
    virtual ~RunTimeFolderSystem() = default;
    // A registry value by full key path (empty value name: the key's default value); empty
    // when missing.
    virtual std::string RegistryString(const std::string& keyPath, const std::string& valueName,
                                       bool view64) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    // The first file so named on the drives of one kind, C: to Z:; its full path.
    virtual bool FindFileOnDrives(const std::string& fileName, bool network, std::string& found) = 0;
    // The first folder so named on the drives of one kind; its full path.
    virtual bool FindFolderOnDrives(const std::string& folder, bool network, std::string& found) = 0;
    // The box that says the folder named displayName was not found.
    virtual void ShowNotFound(const std::string& displayName) = 0;
};

// The slots, their definitions and what an installation hooks in; the launcher's stay empty
// (see foundation/process_wide_values.h).
struct RunTimeFolders {
    std::array<std::string, kRunTimeFolderCount> Definitions;
    std::array<std::optional<std::string>, kRunTimeFolderCount> Resolved;
    bool Missing = false;  // set by a definition with field 17 that found nothing
    std::function<void()> SearchStarting;
    std::function<void()> ResolutionEnded;
};
RunTimeFolders& ProcessRunTimeFolders();

// The folder one definition names, without trailing "\"; empty when not found.
std::string ResolveRunTimeFolder(const std::string& definition, RunTimeFolders& folders,
                                 RunTimeFolderSystem& system);
// Slot number 1..8, resolved at its first use; empty for any other number.
std::string RunTimeFolder(int number, bool separator, RunTimeFolders& folders,
                          RunTimeFolderSystem& system);
