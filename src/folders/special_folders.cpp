/*
 * Finds each special folder by trying a fixed list of candidate paths and keeping the first that
 * exists, with the last returned unchecked. Every string in a list is built when the list is
 * formed, before any is tested. Each fallback's shell and registry calls therefore run on every
 * lookup, even when the shell's own answer exists. The User, DocumentsAndSettings and AllUsers
 * folders instead come from climbing above a shell folder. Paths stay bare until Shaped applies
 * the caller's separator.
 */
#include "folders/special_folders.h"

#include <initializer_list>

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

namespace {

// Every folder is looked at without its trailing "\"; the caller's choice is made last.
std::string Bare(const std::string& path) {
    return WithSeparator(path, false);
}

std::string Shaped(const std::string& folder, bool separator) {
    // An empty folder is returned as it is, without going through WithSeparator, so an empty
    // result stays empty whatever separator is asked for.
    return folder.empty() ? folder : WithSeparator(folder, separator);
}

// The path up to its last "\", without it; empty when there is none.
std::string ParentOf(const std::string& path) {
    const size_t last = path.rfind('\\');
    return last == std::string::npos ? "" : path.substr(0, last);
}

// The first candidate that exists; the last one unchecked.
std::string FirstExisting(ShellFolders& shell, std::initializer_list<std::string> candidates) {
    // chosen ends on the last candidate when none exists, so that one is returned without being
    // found.
    std::string chosen;
    for (const std::string& candidate : candidates) {
        chosen = candidate;
        if (shell.FolderExists(chosen)) break;
    }
    return chosen;
}

// A shell folder's parent (levels 1) or grandparent (levels 2): each step up is taken only
// from a folder that exists; what the chain ends on must exist, else the fallback.
std::string AboveShellFolder(ShellFolders& shell, int id, int levels, const std::string& fallback) {
    // Example: levels 1 and an existing answer C:\A\Docs give C:\A, provided C:\A exists. An empty
    // or missing answer takes no step and returns fallback, which the caller has already computed.
    std::string folder = Bare(shell.ShellFolderPath(id));
    for (int level = 0; level < levels && shell.FolderExists(folder); ++level)
        folder = ParentOf(folder);
    return shell.FolderExists(folder) ? folder : fallback;
}

std::string AllUsersFolder(ShellFolders& shell) {
    // The parent of the common application data folder, with the Windows folder as its fallback.
    return AboveShellFolder(shell, kShellCommonAppData, 1, Bare(shell.WindowsFolder()));
}

std::string Find(SpecialFolder folder, ShellFolders& shell) {
    // windows is read on every call, whichever case is taken.
    const std::string windows = Bare(shell.WindowsFolder());
    // Both lambdas strip the trailing separator so that the subfolder texts append with one "\"
    // and an empty answer stays empty.
    const auto shellFolder = [&](int id) { return Bare(shell.ShellFolderPath(id)); };
    const auto specialFolder = [&](int id) { return Bare(shell.SpecialFolderPath(id)); };
    switch (folder) {
    case SpecialFolder::DocumentsAndSettings:
        return AboveShellFolder(shell, kShellPersonal, 2, ProfileFolder(shell, false));
    case SpecialFolder::User:
        return AboveShellFolder(shell, kShellPersonal, 1, ProfileFolder(shell, false));
    case SpecialFolder::AllUsers:
        return AllUsersFolder(shell);
    case SpecialFolder::UserLocalAppData:
        return FirstExisting(shell, {shellFolder(kShellLocalAppData),
                                     ProfileFolder(shell, false) + "\\Application Data"});
    case SpecialFolder::UserAppData:
        return FirstExisting(shell, {shellFolder(kShellAppData),
                                     ProfileFolder(shell, false) + "\\Application Data"});
    case SpecialFolder::AllUsersAppData:
        return FirstExisting(shell,
                             {shellFolder(kShellCommonAppData), windows + "\\Application Data"});
    case SpecialFolder::MyDocuments:
        return FirstExisting(shell, {shellFolder(kShellPersonal),
                                     ProfileFolder(shell, false) + "\\My Documents"});
    case SpecialFolder::AllUsersDocuments:
        return FirstExisting(shell, {shellFolder(kShellCommonDocuments), windows + "\\Documents"});
    case SpecialFolder::UserStartMenu:
        // Find(User) and AllUsersFolder are both evaluated here before the shell answer is tested.
        // Find(User) never reaches these cases, so the recursion ends.
        return FirstExisting(shell, {specialFolder(kSpecialStartMenu),
                                     Find(SpecialFolder::User, shell) + "\\Start Menu",
                                     AllUsersFolder(shell) + "\\Start Menu"});
    case SpecialFolder::AllUsersStartMenu:
        return FirstExisting(shell, {specialFolder(kSpecialCommonStartMenu),
                                     AllUsersFolder(shell) + "\\Start Menu"});
    case SpecialFolder::UserStartProgramMenu:
        return FirstExisting(shell, {specialFolder(kSpecialPrograms),
                                     Find(SpecialFolder::User, shell) + "\\Start Menu\\Programs",
                                     AllUsersFolder(shell) + "\\Start Menu\\Programs"});
    case SpecialFolder::AllUsersStartProgramMenu:
        return FirstExisting(shell, {specialFolder(kSpecialCommonPrograms),
                                     AllUsersFolder(shell) + "\\Start Menu\\Programs"});
    case SpecialFolder::UserDesktop:
        return FirstExisting(shell, {specialFolder(kSpecialDesktopDirectory),
                                     Find(SpecialFolder::User, shell) + "\\Desktop",
                                     AllUsersFolder(shell) + "\\Desktop"});
    case SpecialFolder::AllUsersDesktop:
        return FirstExisting(shell, {specialFolder(kSpecialCommonDesktopDirectory),
                                     AllUsersFolder(shell) + "\\Desktop"});
    }
    return "";
}

}  // namespace

const char* SpecialFolderPlaceholder(SpecialFolder folder) {
    // The enum value is the index into this table, so the entries must keep SpecialFolder's order
    // and count.
    static const char* const names[kSpecialFolderCount] = {
        "<UserDir>",
        "<UserAppDataDir>",
        "<UserLocalAppDataDir>",
        "<MyDocumentsDir>",
        "<UserStartMenuDir>",
        "<UserStartProgramMenuDir>",
        "<UserDesktopDir>",
        "<DocumentsAndSettingsDir>",
        "<AllUsersDir>",
        "<AllUsersAppDataDir>",
        "<AllUsersDocumentsDir>",
        "<AllUsersStartMenuDir>",
        "<AllUsersStartProgramMenuDir>",
        "<AllUsersDesktopDir>",
    };
    return names[static_cast<int>(folder)];
}

std::string ProfileFolder(ShellFolders& shell, bool separator) {
    const std::string windows = Bare(shell.WindowsFolder());
    // Without an owner's name the candidate would be the folder of all profiles.
    const std::string owner = Trim(shell.RegisteredOwner());
    if (owner.empty()) return Shaped(windows, separator);
    // The owner's name is trimmed first, so an owner of "  X " is looked for as W\Profiles\X. When
    // that folder is missing, W is returned unchecked.
    return Shaped(FirstExisting(shell, {windows + "\\Profiles\\" + owner, windows}), separator);
}

std::string FindSpecialFolder(SpecialFolder folder, ShellFolders& shell, bool separator) {
    // Find works on bare paths; the caller's separator is applied only here.
    return Shaped(Find(folder, shell), separator);
}

std::string System16Folder(ShellFolders& shell, bool separator) {
    const std::string system = Bare(shell.SystemFolder());
    // The arithmetic reads LastPos as 1-based, with 0 for not found. For C:\WINDOWS\system32 it
    // gives 18, and the two substrings drop "32" to leave C:\WINDOWS\system.
    const int last = LastPos("32", system);
    const std::string without32 =
        last > 0 ? system.substr(0, last - 1) + system.substr(last + 1) : system;
    // The order is the name without "32", then W\System, then the system folder, which is returned
    // unchecked.
    return Shaped(FirstExisting(shell, {without32, Bare(shell.WindowsFolder()) + "\\System", system}),
                  separator);
}
