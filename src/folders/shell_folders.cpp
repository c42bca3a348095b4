#include "folders/shell_folders.h"

#include <functional>
#include <initializer_list>

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

namespace {

// Every folder is looked at without its trailing "\"; the caller's choice is made last.
std::string Bare(const std::string& path) {
    return WithSeparator(path, false);
}

std::string Shaped(const std::string& folder, bool separator) {
    return folder.empty() ? folder : WithSeparator(folder, separator);
}

// The path up to its last "\", without it; empty when there is none.
std::string ParentOf(const std::string& path) {
    const size_t last = path.rfind('\\');
    return last == std::string::npos ? "" : path.substr(0, last);
}

// A candidate, worked out only when the ones before it do not exist: a fallback costs shell
// and registry calls of its own.
using Candidate = std::function<std::string()>;

// The first candidate that exists; the last one unchecked.
std::string FirstExisting(ShellFolders& shell, std::initializer_list<Candidate> candidates) {
    std::string chosen;
    for (const Candidate& candidate : candidates) {
        chosen = candidate();
        if (shell.FolderExists(chosen)) break;
    }
    return chosen;
}

// A shell folder's parent (levels 1) or grandparent (levels 2): each step up is taken only
// from a folder that exists; what the chain ends on must exist, else the fallback.
std::string AboveShellFolder(ShellFolders& shell, int id, int levels, const Candidate& fallback) {
    std::string folder = Bare(shell.ShellFolderPath(id));
    for (int level = 0; level < levels && shell.FolderExists(folder); ++level)
        folder = ParentOf(folder);
    return shell.FolderExists(folder) ? folder : fallback();
}

std::string AllUsersFolder(ShellFolders& shell) {
    return AboveShellFolder(shell, kShellCommonAppData, 1, [&shell] { return Bare(shell.WindowsFolder()); });
}

std::string Find(SpecialFolder folder, ShellFolders& shell) {
    const Candidate windows = [&] { return Bare(shell.WindowsFolder()); };
    const auto shellFolder = [&](int id) -> Candidate { return [&shell, id] { return Bare(shell.ShellFolderPath(id)); }; };
    const auto specialFolder = [&](int id) -> Candidate {
        return [&shell, id] { return Bare(shell.SpecialFolderPath(id)); };
    };
    // A folder below the profile folder, the user's folder or the folder of all users.
    const auto inProfile = [&](const char* sub) -> Candidate {
        return [&shell, sub] { return ProfileFolder(shell, false) + sub; };
    };
    const auto inUser = [&](const char* sub) -> Candidate {
        return [&shell, sub] { return Find(SpecialFolder::User, shell) + sub; };
    };
    const auto inAllUsers = [&](const char* sub) -> Candidate {
        return [&shell, sub] { return AllUsersFolder(shell) + sub; };
    };
    const auto inWindows = [&](const char* sub) -> Candidate { return [windows, sub] { return windows() + sub; }; };
    switch (folder) {
    case SpecialFolder::DocumentsAndSettings:
        return AboveShellFolder(shell, kShellPersonal, 2, inProfile(""));
    case SpecialFolder::User:
        return AboveShellFolder(shell, kShellPersonal, 1, inProfile(""));
    case SpecialFolder::AllUsers:
        return AllUsersFolder(shell);
    case SpecialFolder::UserLocalAppData:
        return FirstExisting(shell, {shellFolder(kShellLocalAppData), inProfile("\\Application Data")});
    case SpecialFolder::UserAppData:
        return FirstExisting(shell, {shellFolder(kShellAppData), inProfile("\\Application Data")});
    case SpecialFolder::AllUsersAppData:
        return FirstExisting(shell, {shellFolder(kShellCommonAppData), inWindows("\\Application Data")});
    case SpecialFolder::MyDocuments:
        return FirstExisting(shell, {shellFolder(kShellPersonal), inProfile("\\My Documents")});
    case SpecialFolder::AllUsersDocuments:
        return FirstExisting(shell, {shellFolder(kShellCommonDocuments), inWindows("\\Documents")});
    case SpecialFolder::UserStartMenu:
        return FirstExisting(shell, {specialFolder(kSpecialStartMenu), inUser("\\Start Menu"),
                                     inAllUsers("\\Start Menu")});
    case SpecialFolder::AllUsersStartMenu:
        return FirstExisting(shell, {specialFolder(kSpecialCommonStartMenu), inAllUsers("\\Start Menu")});
    case SpecialFolder::UserStartProgramMenu:
        return FirstExisting(shell, {specialFolder(kSpecialPrograms), inUser("\\Start Menu\\Programs"),
                                     inAllUsers("\\Start Menu\\Programs")});
    case SpecialFolder::AllUsersStartProgramMenu:
        return FirstExisting(shell, {specialFolder(kSpecialCommonPrograms), inAllUsers("\\Start Menu\\Programs")});
    case SpecialFolder::UserDesktop:
        return FirstExisting(shell, {specialFolder(kSpecialDesktopDirectory), inUser("\\Desktop"),
                                     inAllUsers("\\Desktop")});
    case SpecialFolder::AllUsersDesktop:
        return FirstExisting(shell, {specialFolder(kSpecialCommonDesktopDirectory), inAllUsers("\\Desktop")});
    }
    return "";
}

}  // namespace

const char* SpecialFolderPlaceholder(SpecialFolder folder) {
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
    const Candidate profile = [&] { return windows + "\\Profiles\\" + owner; };
    return Shaped(FirstExisting(shell, {profile, [&] { return windows; }}), separator);
}

std::string FindSpecialFolder(SpecialFolder folder, ShellFolders& shell, bool separator) {
    return Shaped(Find(folder, shell), separator);
}

std::string System16Folder(ShellFolders& shell, bool separator) {
    const std::string system = Bare(shell.SystemFolder());
    const int last = LastPos("32", system);
    const std::string without32 =
        last > 0 ? system.substr(0, last - 1) + system.substr(last + 1) : system;
    return Shaped(FirstExisting(shell, {[&] { return without32; }, [&] { return Bare(shell.WindowsFolder()) + "\\System"; },
                                        [&] { return system; }}),
                  separator);
}
