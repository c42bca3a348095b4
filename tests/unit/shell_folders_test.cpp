/*
 * Checks how special folders are found, first by shell folder and special folder ids, then by
 * fallbacks built from the user's profile folder and the Windows folder. Each candidate is tried
 * in turn, and a checked candidate that does not exist passes to the next. TableShell stands in
 * for the shell with id-to-path tables, a set of existing folders, fixed Windows and system
 * folders and a registered owner whose reads are counted. Tests remove ids or folders to force
 * each fallback. Results carry a trailing backslash only when asked for.
 */
#include "folders/shell_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A Windows XP-like machine whose folders a test can take away one by one.
class TableShell : public ShellFolders {
public:
    // Some paths end in a backslash; the constructor strips it when marking them as existing, and
    // results never keep it.
    std::map<int, std::string> shellFolders = {
        {kShellPersonal, "C:\\Documents and Settings\\jane\\My Documents"},
        {kShellAppData, "C:\\Documents and Settings\\jane\\Application Data\\"},
        {kShellLocalAppData, "C:\\Documents and Settings\\jane\\Local Settings\\Application Data"},
        {kShellCommonAppData, "C:\\Documents and Settings\\All Users\\Application Data"},
        {kShellCommonDocuments, "C:\\Documents and Settings\\All Users\\Documents"},
    };
    std::map<int, std::string> specialFolders = {
        {kSpecialStartMenu, "C:\\Documents and Settings\\jane\\Start Menu"},
        {kSpecialCommonStartMenu, "C:\\Documents and Settings\\All Users\\Start Menu"},
        {kSpecialPrograms, "C:\\Documents and Settings\\jane\\Start Menu\\Programs"},
        {kSpecialCommonPrograms, "C:\\Documents and Settings\\All Users\\Start Menu\\Programs"},
        {kSpecialDesktopDirectory, "C:\\Documents and Settings\\jane\\Desktop"},
        {kSpecialCommonDesktopDirectory, "C:\\Documents and Settings\\All Users\\Desktop"},
    };
    std::set<std::string> existing = {
        "C:\\Windows",
        "C:\\Windows\\system32",
        "C:\\Documents and Settings",
        "C:\\Documents and Settings\\jane",
        "C:\\Documents and Settings\\All Users",
    };
    // systemFolder and owner are fields so tests can change them between calls.
    std::string systemFolder = "C:\\Windows\\system32";
    std::string owner = "Jane";

    // Marks every table path as existing, so by default each shell answer passes the existence
    // check.
    TableShell() {
        for (const auto& [id, path] : shellFolders) existing.insert(WithoutTrailing(path));
        for (const auto& [id, path] : specialFolders) existing.insert(path);
    }
    static std::string WithoutTrailing(std::string path) {
        if (!path.empty() && path.back() == '\\') path.pop_back();
        return path;
    }
    std::string ShellFolderPath(int id) override { return Lookup(shellFolders, id); }
    std::string SpecialFolderPath(int id) override { return Lookup(specialFolders, id); }
    // An empty path never exists, so an empty lookup result is never taken as a folder.
    bool FolderExists(const std::string& path) override {
        return !path.empty() && existing.count(path) > 0;
    }
    // Returns a backslash-ended path; the expected results show it trimmed.
    std::string WindowsFolder() override { return "C:\\Windows\\"; }
    std::string SystemFolder() override { return systemFolder; }
    // Counts reads so a test can show the owner is read only when the profile fallback is needed.
    std::string RegisteredOwner() override {
        ++ownerReads;
        return owner;
    }
    int ownerReads = 0;

private:
    static std::string Lookup(const std::map<int, std::string>& table, int id) {
        const auto found = table.find(id);
        return found == table.end() ? "" : found->second;
    }
};

struct FolderCase {
    SpecialFolder folder;
    std::string expected;
};

TEST(SpecialFoldersTest, ShellCallsFirst) {
    TableShell shell;
    const std::string ds = "C:\\Documents and Settings";
    // User and DocumentsAndSettings come out as the parent and grandparent of the personal folder;
    // UserAppData's table entry ends in a backslash, the expected result does not.
    const std::vector<FolderCase> cases = {
        {SpecialFolder::DocumentsAndSettings, ds},
        {SpecialFolder::User, ds + "\\jane"},
        {SpecialFolder::AllUsers, ds + "\\All Users"},
        {SpecialFolder::UserLocalAppData, ds + "\\jane\\Local Settings\\Application Data"},
        {SpecialFolder::UserAppData, ds + "\\jane\\Application Data"},
        {SpecialFolder::AllUsersAppData, ds + "\\All Users\\Application Data"},
        {SpecialFolder::MyDocuments, ds + "\\jane\\My Documents"},
        {SpecialFolder::AllUsersDocuments, ds + "\\All Users\\Documents"},
        {SpecialFolder::UserStartMenu, ds + "\\jane\\Start Menu"},
        {SpecialFolder::AllUsersStartMenu, ds + "\\All Users\\Start Menu"},
        {SpecialFolder::UserStartProgramMenu, ds + "\\jane\\Start Menu\\Programs"},
        {SpecialFolder::AllUsersStartProgramMenu, ds + "\\All Users\\Start Menu\\Programs"},
        {SpecialFolder::UserDesktop, ds + "\\jane\\Desktop"},
        {SpecialFolder::AllUsersDesktop, ds + "\\All Users\\Desktop"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(SpecialFolderPlaceholder(c.folder));
        EXPECT_EQ(FindSpecialFolder(c.folder, shell, false), c.expected);
        // Asking for a trailing backslash adds exactly one.
        EXPECT_EQ(FindSpecialFolder(c.folder, shell, true), c.expected + "\\");
    }
}

TEST(SpecialFoldersTest, WithoutTheShellLibrariesTheFallbacks) {
    // No shell call answers (the libraries are missing): profile folder and Windows folder.
    TableShell shell;
    shell.shellFolders.clear();
    shell.specialFolders.clear();
    // Only the Windows folder and the owner's profile exist, so the profile folder is the Windows
    // folder, then Profiles, then the owner's name.
    shell.existing = {"C:\\Windows", "C:\\Windows\\Profiles\\Jane"};
    const std::string profile = "C:\\Windows\\Profiles\\Jane";
    // Folders built by appending a fixed name to the profile or Windows folder are returned
    // unchecked: the Application Data and My Documents paths here do not exist. UserLocalAppData
    // falls back to the same folder as UserAppData.
    const std::vector<FolderCase> cases = {
        {SpecialFolder::DocumentsAndSettings, profile},
        {SpecialFolder::User, profile},
        {SpecialFolder::AllUsers, "C:\\Windows"},
        {SpecialFolder::UserLocalAppData, profile + "\\Application Data"},
        {SpecialFolder::UserAppData, profile + "\\Application Data"},
        {SpecialFolder::AllUsersAppData, "C:\\Windows\\Application Data"},
        {SpecialFolder::MyDocuments, profile + "\\My Documents"},
        {SpecialFolder::AllUsersDocuments, "C:\\Windows\\Documents"},
        // The last fallback is taken unchecked.
        {SpecialFolder::UserStartMenu, "C:\\Windows\\Start Menu"},
        {SpecialFolder::AllUsersStartMenu, "C:\\Windows\\Start Menu"},
        {SpecialFolder::UserStartProgramMenu, "C:\\Windows\\Start Menu\\Programs"},
        {SpecialFolder::AllUsersStartProgramMenu, "C:\\Windows\\Start Menu\\Programs"},
        {SpecialFolder::UserDesktop, "C:\\Windows\\Desktop"},
        {SpecialFolder::AllUsersDesktop, "C:\\Windows\\Desktop"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(SpecialFolderPlaceholder(c.folder));
        EXPECT_EQ(FindSpecialFolder(c.folder, shell, false), c.expected);
    }
    // ProfileFolder takes the trailing backslash flag too.
    EXPECT_EQ(ProfileFolder(shell, true), profile + "\\");
    // Without an owner's name, not the folder of all profiles but the Windows folder.
    shell.owner = "";
    shell.existing.insert("C:\\Windows\\Profiles");
    EXPECT_EQ(ProfileFolder(shell, false), "C:\\Windows");
    // Without a profile of the owner the profile folder is the Windows folder.
    shell.owner = "Jane";
    shell.existing = {"C:\\Windows"};
    EXPECT_EQ(ProfileFolder(shell, false), "C:\\Windows");
    // With the profile folder now the Windows folder, the user's fallbacks land directly under it.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserAppData, shell, false),
              "C:\\Windows\\Application Data");
}

TEST(SpecialFoldersTest, AFolderThatDoesNotExistPassesToTheNextCandidate) {
    TableShell shell;
    const std::string ds = "C:\\Documents and Settings";
    // The user's start menu is gone: the one in the user's folder is next, and with that
    // gone too the all-users one.
    shell.existing.erase(ds + "\\jane\\Start Menu");
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserStartMenu, shell, false),
              ds + "\\All Users\\Start Menu");
    shell.existing.insert(ds + "\\jane\\Start Menu");
    shell.specialFolders.erase(kSpecialStartMenu);
    // With the folder back but its id removed, the candidate in the user's folder is reached
    // before the all-users one.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserStartMenu, shell, false),
              ds + "\\jane\\Start Menu");

    // The personal folder is named but missing: the user's folder is the profile folder.
    shell.existing.erase(ds + "\\jane\\My Documents");
    shell.existing.insert("C:\\Windows\\Profiles\\Jane");
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::User, shell, false), "C:\\Windows\\Profiles\\Jane");
    // MyDocuments then becomes the profile folder plus My Documents, unchecked.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::MyDocuments, shell, false),
              "C:\\Windows\\Profiles\\Jane\\My Documents");
}

TEST(SpecialFoldersTest, FoldersAboveTheDocuments) {
    // Documents directly in the profile: the user's folder is the profile, the folder of
    // all profiles its parent.
    TableShell shell;
    shell.shellFolders[kShellPersonal] = "C:\\Users\\jane\\Documents";
    shell.existing = {"C:\\Users\\jane\\Documents", "C:\\Users\\jane", "C:\\Users"};
    // Each parent is taken only if it exists.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::User, shell, false), "C:\\Users\\jane");
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::DocumentsAndSettings, shell, false), "C:\\Users");
    // A parent that does not exist sends both to the profile folder.
    shell.existing = {"C:\\Users\\jane\\Documents", "C:\\Windows"};
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::User, shell, false), "C:\\Windows");
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::DocumentsAndSettings, shell, false), "C:\\Windows");
}

TEST(SpecialFoldersTest, System16Folder) {
    TableShell shell;
    // The 16-bit folder beside system32.
    shell.existing.insert("C:\\Windows\\system");
    // The system folder's trailing 32 is removed and the result used if it exists.
    EXPECT_EQ(System16Folder(shell, false), "C:\\Windows\\system");
    EXPECT_EQ(System16Folder(shell, true), "C:\\Windows\\system\\");
    // Only the last "32" goes.
    shell.systemFolder = "D:\\Win32\\system32";
    shell.existing.insert("D:\\Win32\\system");
    EXPECT_EQ(System16Folder(shell, false), "D:\\Win32\\system");
    // Without it: the Windows folder's System, then the system folder itself.
    shell.systemFolder = "C:\\Windows\\system32";
    shell.existing.erase("C:\\Windows\\system");
    shell.existing.insert("C:\\Windows\\System");
    // The table matches paths with case, so the capital System candidate is told apart from the
    // lower-case one removed above.
    EXPECT_EQ(System16Folder(shell, false), "C:\\Windows\\System");
    shell.existing.erase("C:\\Windows\\System");
    EXPECT_EQ(System16Folder(shell, false), "C:\\Windows\\system32");
}

}  // namespace

// Shell answers for these folders must not cause the owner read that the profile fallback needs.
TEST(ShellFolders, AFolderTheShellGivesCostsNoFallbackLookups) {
    TableShell shell;
    for (SpecialFolder folder : {SpecialFolder::MyDocuments, SpecialFolder::UserAppData, SpecialFolder::UserDesktop,
                                 SpecialFolder::UserStartMenu, SpecialFolder::User})
        EXPECT_FALSE(FindSpecialFolder(folder, shell, false).empty());
    EXPECT_EQ(shell.ownerReads, 0) << "the profile folder is a fallback only";
    shell.shellFolders.erase(kShellPersonal);
    // Once the personal id is gone MyDocuments falls back; no Profiles folder for the owner exists
    // in the default table, so the profile folder is the Windows folder, and the owner is read
    // once.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::MyDocuments, shell, false), "C:\\Windows\\My Documents");
    EXPECT_EQ(shell.ownerReads, 1);
}
