/*
 * Finds each special folder by trying candidates in a fixed order: the shell's own answer first,
 * then folders built under the profile, the user, the all-users or the Windows folder. A Candidate
 * only describes a folder. WorkedOut turns it into a path only when FirstExisting reaches it, so a
 * fallback's shell and registry calls happen only when the candidates before it are missing. The
 * User, DocumentsAndSettings and AllUsers folders are found instead by climbing up from a shell
 * folder in AboveShellFolder. Paths stay bare throughout, and the caller's separator choice is
 * applied once at the public entry points.
 */
#include "folders/shell_folders.h"

#include <initializer_list>

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

namespace {

// Every folder is looked at without its trailing "\"; the caller's choice is made last.
std::string Bare(const std::string& path) {
    return WithSeparator(path, false);
}

// The path up to its last "\", without it; empty when there is none.
std::string ParentOf(const std::string& path) {
    const size_t last = path.rfind('\\');
    return last == std::string::npos ? "" : path.substr(0, last);
}

// Declared ahead because the calls form a cycle. WorkedOut calls them, and they reach WorkedOut
// again through FirstExisting and AboveShellFolder.
std::string Find(SpecialFolder folder, ShellFolders& shell);
std::string AllUsersFolder(ShellFolders& shell);

// Where a candidate folder comes from. A candidate is worked out only when the ones before it
// do not exist: a fallback costs shell and registry calls of its own.
enum class From { ShellFolder, SpecialFolder, Windows, Profile, User, AllUsers };

// sub is either empty or starts with "\", so it joins a bare folder with exactly one separator.
struct Candidate {
    From from;
    int id = 0;               // of the shell or special folder
    const char* sub = "";     // appended to a folder that is not the system's own answer
};

Candidate ShellFolderOf(int id) { return {From::ShellFolder, id}; }
Candidate SpecialFolderOf(int id) { return {From::SpecialFolder, id}; }
Candidate InWindows(const char* sub) { return {From::Windows, 0, sub}; }
Candidate InProfile(const char* sub) { return {From::Profile, 0, sub}; }
Candidate InUser(const char* sub) { return {From::User, 0, sub}; }
Candidate InAllUsers(const char* sub) { return {From::AllUsers, 0, sub}; }

// Every result is bare. Shell answers pass through Bare, and the profile, user and all-users bases
// are built bare. An empty shell answer stays empty, which FolderExists rejects, so FirstExisting
// moves on to the next candidate.
std::string WorkedOut(const Candidate& candidate, ShellFolders& shell) {
    switch (candidate.from) {
    case From::ShellFolder: return Bare(shell.ShellFolderPath(candidate.id));
    case From::SpecialFolder: return Bare(shell.SpecialFolderPath(candidate.id));
    case From::Windows: return Bare(shell.WindowsFolder()) + candidate.sub;
    case From::Profile: return ProfileFolder(shell, false) + candidate.sub;
    // The User candidate resolves through Find itself. Find(User) uses only AboveShellFolder with
    // a profile fallback, so this recursion ends.
    case From::User: return Find(SpecialFolder::User, shell) + candidate.sub;
    case From::AllUsers: return AllUsersFolder(shell) + candidate.sub;
    }
    return "";
}

// The first candidate that exists; the last one unchecked.
std::string FirstExisting(ShellFolders& shell, std::initializer_list<Candidate> candidates) {
    // chosen keeps the last candidate worked out. When none exists, that last path is returned
    // even though it was never found. For example, UserDesktop with no shell answer and no user
    // Desktop returns the all-users Desktop path unchecked.
    std::string chosen;
    for (const Candidate& candidate : candidates) {
        chosen = WorkedOut(candidate, shell);
        if (shell.FolderExists(chosen)) break;
    }
    return chosen;
}

// A shell folder's parent (levels 1) or grandparent (levels 2): each step up is taken only
// from a folder that exists; what the chain ends on must exist, else the fallback.
std::string AboveShellFolder(ShellFolders& shell, int id, int levels, const Candidate& fallback) {
    // Example: levels 2 and an existing answer C:\A\B\Docs step to C:\A\B, then, if that exists,
    // to C:\A, which must itself exist to be returned. An empty answer fails the first test, takes
    // no step and ends on the fallback.
    std::string folder = Bare(shell.ShellFolderPath(id));
    for (int level = 0; level < levels && shell.FolderExists(folder); ++level)
        folder = ParentOf(folder);
    return shell.FolderExists(folder) ? folder : WorkedOut(fallback, shell);
}

std::string AllUsersFolder(ShellFolders& shell) {
    // The all-users folder is the parent of the common application data folder, with the Windows
    // folder as its fallback.
    return AboveShellFolder(shell, kShellCommonAppData, 1, InWindows(""));
}

std::string Find(SpecialFolder folder, ShellFolders& shell) {
    switch (folder) {
    // DocumentsAndSettings is two levels above the user's documents folder and User is one level
    // above it. Both fall back to the profile folder.
    case SpecialFolder::DocumentsAndSettings:
        return AboveShellFolder(shell, kShellPersonal, 2, InProfile(""));
    case SpecialFolder::User:
        return AboveShellFolder(shell, kShellPersonal, 1, InProfile(""));
    case SpecialFolder::AllUsers:
        return AllUsersFolder(shell);
    case SpecialFolder::UserLocalAppData:
        return FirstExisting(shell, {ShellFolderOf(kShellLocalAppData), InProfile("\\Application Data")});
    case SpecialFolder::UserAppData:
        return FirstExisting(shell, {ShellFolderOf(kShellAppData), InProfile("\\Application Data")});
    case SpecialFolder::AllUsersAppData:
        return FirstExisting(shell, {ShellFolderOf(kShellCommonAppData), InWindows("\\Application Data")});
    case SpecialFolder::MyDocuments:
        return FirstExisting(shell, {ShellFolderOf(kShellPersonal), InProfile("\\My Documents")});
    case SpecialFolder::AllUsersDocuments:
        return FirstExisting(shell, {ShellFolderOf(kShellCommonDocuments), InWindows("\\Documents")});
    case SpecialFolder::UserStartMenu:
        // The per-user menus and desktop have three candidates. When the system has no per-user
        // folder, the subfolder under the user folder is tried first, then the one under all
        // users.
        return FirstExisting(shell, {SpecialFolderOf(kSpecialStartMenu), InUser("\\Start Menu"),
                                     InAllUsers("\\Start Menu")});
    case SpecialFolder::AllUsersStartMenu:
        return FirstExisting(shell, {SpecialFolderOf(kSpecialCommonStartMenu), InAllUsers("\\Start Menu")});
    case SpecialFolder::UserStartProgramMenu:
        return FirstExisting(shell, {SpecialFolderOf(kSpecialPrograms), InUser("\\Start Menu\\Programs"),
                                     InAllUsers("\\Start Menu\\Programs")});
    case SpecialFolder::AllUsersStartProgramMenu:
        return FirstExisting(shell, {SpecialFolderOf(kSpecialCommonPrograms), InAllUsers("\\Start Menu\\Programs")});
    case SpecialFolder::UserDesktop:
        return FirstExisting(shell, {SpecialFolderOf(kSpecialDesktopDirectory), InUser("\\Desktop"),
                                     InAllUsers("\\Desktop")});
    case SpecialFolder::AllUsersDesktop:
        return FirstExisting(shell, {SpecialFolderOf(kSpecialCommonDesktopDirectory), InAllUsers("\\Desktop")});
    }
    return "";
}

}  // namespace

const char* SpecialFolderPlaceholder(SpecialFolder folder) {
    // Each SpecialFolder value is used as the index here, so the entries must keep the enum's
    // order and count.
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
    if (owner.empty()) return FolderWithSeparator(windows, separator);
    // Only the profile folder is tested. When it is missing, the Windows folder is returned
    // without a check.
    const std::string profile = windows + "\\Profiles\\" + owner;
    return FolderWithSeparator(shell.FolderExists(profile) ? profile : windows, separator);
}

std::string FindSpecialFolder(SpecialFolder folder, ShellFolders& shell, bool separator) {
    // Find works only on bare paths; the separator is added or removed once, here.
    return FolderWithSeparator(Find(folder, shell), separator);
}

std::string System16Folder(ShellFolders& shell, bool separator) {
    const std::string system = Bare(shell.SystemFolder());
    // The arithmetic reads LastPos as 1-based, with 0 for not found. For C:\WINDOWS\system32 it
    // gives 18, so substr(0, 17) plus substr(19) drops the two digits and leaves
    // C:\WINDOWS\system.
    const int last = LastPos("32", system);
    const std::string without32 =
        last > 0 ? system.substr(0, last - 1) + system.substr(last + 1) : system;
    // The order is the name without "32", then W\System, then the system folder itself, which is
    // returned unchecked.
    if (shell.FolderExists(without32)) return FolderWithSeparator(without32, separator);
    const std::string inWindows = Bare(shell.WindowsFolder()) + "\\System";
    return FolderWithSeparator(shell.FolderExists(inWindows) ? inWindows : system, separator);
}
