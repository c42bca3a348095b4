// The user's and the machine's well-known folders, each found through its shell call and,
// when that gives no existing folder, through its fallbacks in a fixed order. The order is
// portable; the shell calls and the folder test come through ShellFolders, which the Win32
// side answers from the system and tests answer from a table.
#pragma once
#include <string>

// The special folders, in the order the placeholder expansion replaces them.
enum class SpecialFolder {
    User,
    UserAppData,
    UserLocalAppData,
    MyDocuments,
    UserStartMenu,
    UserStartProgramMenu,
    UserDesktop,
    DocumentsAndSettings,
    AllUsers,
    AllUsersAppData,
    AllUsersDocuments,
    AllUsersStartMenu,
    AllUsersStartProgramMenu,
    AllUsersDesktop,
};
inline constexpr int kSpecialFolderCount = 14;

// The placeholder of a folder ("<UserDir>", ...).
const char* SpecialFolderPlaceholder(SpecialFolder folder);

// Shell folder ids (SHGetFolderPathA), with the create flag 0x8000 already set.
inline constexpr int kShellPersonal = 0x8005;
inline constexpr int kShellAppData = 0x801A;
inline constexpr int kShellLocalAppData = 0x801C;
inline constexpr int kShellCommonAppData = 0x8023;
inline constexpr int kShellCommonDocuments = 0x802E;
// Special folder ids (SHGetSpecialFolderPathA).
inline constexpr int kSpecialPrograms = 2;
inline constexpr int kSpecialStartMenu = 11;
inline constexpr int kSpecialDesktopDirectory = 16;
inline constexpr int kSpecialCommonStartMenu = 22;
inline constexpr int kSpecialCommonPrograms = 23;
inline constexpr int kSpecialCommonDesktopDirectory = 25;

// What finding the folders asks of the system. A failed call, or a missing library or entry,
// gives the empty text.
class ShellFolders {
public:
    virtual ~ShellFolders() = default;
    virtual std::string ShellFolderPath(int id) = 0;
    virtual std::string SpecialFolderPath(int id) = 0;
    // Whether path is not empty and names an existing folder.
    virtual bool FolderExists(const std::string& path) = 0;
    virtual std::string WindowsFolder() = 0;
    virtual std::string SystemFolder() = 0;
    virtual std::string RegisteredOwner() = 0;
};

// W\Profiles\<registered owner> when it exists, else the Windows folder W.
std::string ProfileFolder(ShellFolders& shell, bool separator);
// The folder by its shell call or its fallbacks; the last fallback is taken unchecked.
std::string FindSpecialFolder(SpecialFolder folder, ShellFolders& shell, bool separator);
// The 16-bit system folder: the system folder without its last "32" when that exists, else
// W\System when that exists, else the system folder.
std::string System16Folder(ShellFolders& shell, bool separator);
