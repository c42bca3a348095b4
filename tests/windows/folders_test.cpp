// Special folders, run-time folders and placeholders on the Wine prefix's real shell, registry
// and file system.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "folders/placeholders_win32.h"
#include "folders/run_time_folders_win32.h"
#include "folders/shell_folders_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"
#include "foundation/registry_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_reg_key_win32.h"
#include "message_box_reader.h"
#include "test_support.h"

namespace {

// The shell's own answer, asked directly.
std::string ShellAnswer(int csidl) {
    // SHGetFolderPathA is called with no token and flag 0, and it writes at most MAX_PATH
    // characters. Any result other than S_OK gives the empty string, so a case whose folder the
    // shell cannot give compares against "".
    char path[MAX_PATH] = {};
    return SHGetFolderPathA(nullptr, csidl, nullptr, 0, path) == S_OK ? path : "";
}

std::string ParentOf(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}

// The user folder and the documents-and-settings folder are derived as the parent and grandparent
// of the personal folder. The test therefore presumes the personal folder sits directly in the
// user's folder.
TEST(SpecialFoldersShellTest, TheShellsFoldersOfThePrefix) {
    const std::string documents = ShellAnswer(CSIDL_PERSONAL);
    // This is an assert rather than an expect: if the personal folder is missing, ShellAnswer gave
    // "" and every ParentOf derivation below would be meaningless.
    ASSERT_TRUE(FolderExists(documents)) << documents;
    struct Case {
        SpecialFolder folder;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {SpecialFolder::User, ParentOf(documents)},
        {SpecialFolder::DocumentsAndSettings, ParentOf(ParentOf(documents))},
        {SpecialFolder::MyDocuments, documents},
        {SpecialFolder::UserAppData, ShellAnswer(CSIDL_APPDATA)},
        {SpecialFolder::UserLocalAppData, ShellAnswer(CSIDL_LOCAL_APPDATA)},
        {SpecialFolder::AllUsersAppData, ShellAnswer(CSIDL_COMMON_APPDATA)},
        {SpecialFolder::AllUsersDocuments, ShellAnswer(CSIDL_COMMON_DOCUMENTS)},
        {SpecialFolder::UserStartMenu, ShellAnswer(CSIDL_STARTMENU)},
        {SpecialFolder::UserStartProgramMenu, ShellAnswer(CSIDL_PROGRAMS)},
        {SpecialFolder::UserDesktop, ShellAnswer(CSIDL_DESKTOPDIRECTORY)},
        {SpecialFolder::AllUsersStartMenu, ShellAnswer(CSIDL_COMMON_STARTMENU)},
        {SpecialFolder::AllUsersStartProgramMenu, ShellAnswer(CSIDL_COMMON_PROGRAMS)},
        {SpecialFolder::AllUsersDesktop, ShellAnswer(CSIDL_COMMON_DESKTOPDIRECTORY)},
    };
    for (const Case& c : cases) {
        // Labels each failure with the folder's placeholder text, so that a failing case in the
        // loop can be told apart.
        SCOPED_TRACE(SpecialFolderPlaceholder(c.folder));
        // The second argument chooses the form with a trailing backslash: false gives the bare
        // path, and true gives the same path plus one "\\", as the check two lines below shows.
        const std::string folder = SpecialFolderPath(c.folder, false);
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(FolderExists(folder)) << folder;
        EXPECT_EQ(SpecialFolderPath(c.folder, true), folder + "\\");
    }
    // The user's folders lie in the user's folder.
    const std::string user = SpecialFolderPath(SpecialFolder::User, true);
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::UserAppData, false).rfind(user, 0), 0u);
    // AllUsers is asked of no CSIDL here. It is expected to be the parent of the common
    // application-data folder.
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::AllUsers, false),
              ParentOf(ShellAnswer(CSIDL_COMMON_APPDATA)));
}

TEST(SpecialFoldersShellTest, The16BitSystemFolderBesideSystem32) {
    const std::string system = SystemFolder(false);
    // This must hold before the next line blindly drops the last two characters, so that
    // "C:\\windows\\system32" becomes "C:\\windows\\system".
    ASSERT_TRUE(EndsWith("32", system, true)) << system;
    const std::string system16 = system.substr(0, system.size() - 2);
    ASSERT_TRUE(FolderExists(system16)) << system16;
    EXPECT_EQ(System16Folder(false), system16);
    EXPECT_EQ(System16Folder(true), system16 + "\\");
}

// Shell libraries that do not exist, so every shell call fails; the registered owner is the
// test's, as Wine's prefix has none.
class NoShellLibraries : public SystemShellFolders {
public:
    // Both names are handed to the base class in place of the shell libraries it would otherwise
    // load.
    NoShellLibraries() : SystemShellFolders("VellumNoShFolder.dll", "VellumNoShell32.dll") {}
    // The fixed owner decides the folder name the test later makes under Profiles.
    std::string RegisteredOwner() override { return "Vellum Tester"; }
};

// Folders made for a test and removed after it, last first.
class MadeFolders {
public:
    // The folders are removed in reverse order because RemoveDirectoryA only removes empty
    // folders, so a child made after its parent must go first. Failures are ignored.
    ~MadeFolders() {
        for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
            RemoveDirectoryA(folder->c_str());
    }
    // Only folders this call actually created are recorded. An already existing folder makes
    // CreateDirectoryA fail, returns false, and is never removed by the destructor.
    bool Make(const std::string& folder) {
        if (!CreateDirectoryA(folder.c_str(), nullptr)) return false;
        made_.push_back(folder);
        return true;
    }

private:
    std::vector<std::string> made_;
};

TEST(SpecialFoldersShellTest, WithoutTheShellLibrariesTheProfileFolder) {
    NoShellLibraries shell;
    // With or without CSIDL_FLAG_CREATE, both kinds of lookup through the missing libraries come
    // back empty.
    EXPECT_EQ(shell.ShellFolderPath(CSIDL_APPDATA | CSIDL_FLAG_CREATE), "");
    EXPECT_EQ(shell.SpecialFolderPath(CSIDL_STARTMENU), "");
    const std::string windows = WindowsFolder(false);
    const std::string profile = windows + "\\Profiles\\Vellum Tester";
    // This fallback needs no Profiles folder. It is asserted so that a leftover from an earlier
    // run cannot change the expectations that follow.
    ASSERT_FALSE(FolderExists(windows + "\\Profiles"));
    // Without a Profiles folder the profile folder is the Windows folder itself, and special
    // folders are built under it, for example "C:\\windows\\Application Data".
    EXPECT_EQ(ProfileFolder(shell, false), windows);
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserAppData, shell, false),
              windows + "\\Application Data");

    // With a profile folder of the registered owner, that one.
    MadeFolders made;
    // Profiles is made before the owner's folder, so MadeFolders removes the owner's folder first.
    ASSERT_TRUE(made.Make(windows + "\\Profiles"));
    ASSERT_TRUE(made.Make(profile));
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::User, shell, false), profile);
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserAppData, shell, false),
              profile + "\\Application Data");
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::MyDocuments, shell, false),
              profile + "\\My Documents");
}

// The real shell, except that the personal folder is one the test makes and the desktop
// call fails.
class ScratchUserShell : public SystemShellFolders {
public:
    explicit ScratchUserShell(const std::string& documents) : documents_(documents) {}
    std::string ShellFolderPath(int id) override {
        // Only the exact value kPersonal, the personal folder with the create flag, is redirected.
        // A plain CSIDL_PERSONAL lookup still reaches the real shell.
        return id == kPersonal ? documents_ : SystemShellFolders::ShellFolderPath(id);
    }
    std::string SpecialFolderPath(int id) override {
        // The desktop lookup is made to fail, so the user's desktop has to come from a later
        // candidate.
        return id == CSIDL_DESKTOPDIRECTORY ? "" : SystemShellFolders::SpecialFolderPath(id);
    }
    static constexpr int kPersonal = CSIDL_PERSONAL | CSIDL_FLAG_CREATE;

private:
    std::string documents_;
};

TEST(SpecialFoldersShellTest, AMissingFolderPassesToTheNextCandidate) {
    TestFolder scratch;
    const std::string user = scratch.File("jane");
    ASSERT_TRUE(CreateDirectoryA(user.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((user + "\\Documents").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((user + "\\Desktop").c_str(), nullptr));
    ScratchUserShell shell(user + "\\Documents");
    // User is derived as the parent of the personal folder, here the scratch "jane" folder.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::User, shell, false), user);
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserDesktop, shell, false), user + "\\Desktop");
    // Without the user's desktop: the one of all users, taken as it is.
    ASSERT_TRUE(RemoveDirectoryA((user + "\\Desktop").c_str()));
    // The expected value is itself computed through FindSpecialFolder, so the test does not depend
    // on where the prefix keeps all users.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::UserDesktop, shell, false),
              FindSpecialFolder(SpecialFolder::AllUsers, shell, false) + "\\Desktop");
    // Documents that do not exist: the profile folder (no Profiles folder: Windows).
    ASSERT_TRUE(RemoveDirectoryA((user + "\\Documents").c_str()));
    // The personal folder no longer exists, so resolution falls to the profile folder. With no
    // Profiles folder, that is the Windows folder.
    EXPECT_EQ(FindSpecialFolder(SpecialFolder::User, shell, false), WindowsFolder(false));
}

// The tests write values under two fixed keys, and TearDown deletes both. RegDeleteKeyA only
// removes keys without subkeys, and its failures are ignored, so a test that never made a key
// still tears down.
class RunTimeFoldersShellTest : public testing::Test {
protected:
    static constexpr char kAppPathKey[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VellumRunTimeTest.exe";
    static constexpr char kToolKey[] = "Software\\VellumTest\\RunTime";

    void TearDown() override {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPathKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, kToolKey);
    }
    // ASSERT_EQ inside this void helper returns only from the helper. After a failed write the
    // calling test keeps running, with the failure recorded.
    static void SetValue(HKEY root, const char* key, const char* name, const std::string& value) {
        UniqueRegKey handle;
        // Opens the key if it exists or creates it otherwise. UniqueRegKey holds the handle that
        // Receive fills in.
        ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  handle.Receive(), nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminating NUL that REG_SZ data carries. A null name sets the key's
        // default value.
        ASSERT_EQ(RegSetValueExA(handle.Get(), name, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
    }
    // A 22-field definition with the given fields.
    static std::string Definition(const std::vector<std::pair<int, std::string>>& fields) {
        // Indices must lie in 0 to 21. Unset fields stay empty.
        std::vector<std::string> items(22);
        for (const auto& [index, value] : fields) items[index] = value;
        // Every field is enclosed in bars, 23 bars in all. For example, {{1, "x"}} gives "||x|"
        // followed by twenty more "|".
        std::string list = "|";
        for (const std::string& item : items) list += item + "|";
        return list;
    }
    std::string Resolve(const std::string& definition) {
        // The fixture's folders object keeps what resolution records, such as the Missing flag
        // checked in the not-found test.
        return ResolveRunTimeFolder(definition, folders, system);
    }

    TestFolder scratch;
    RunTimeFolders folders;
    SystemRunTimeFolders system;
};

TEST_F(RunTimeFoldersShellTest, FromAppPathsARegistryValueAndAFixedPath) {
    // The default value of the App Paths key holds the program's full path. Resolution yields its
    // folder without a trailing backslash.
    SetValue(HKEY_LOCAL_MACHINE, kAppPathKey, nullptr, scratch.File("VellumRunTimeTest.exe"));
    EXPECT_EQ(Resolve(Definition({{kUseAppPath, "1"}, {kAppPathProgram, "VellumRunTimeTest.exe"}})),
              scratch.Path());

    // A value that names a file stands for its folder.
    const std::string tool = scratch.File("tool.exe");
    // Makes an empty file and closes the handle at once. CREATE_NEW fails if the file already
    // exists.
    CloseHandle(CreateFileA(tool.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(FileExists(tool));
    SetValue(HKEY_CURRENT_USER, kToolKey, "Home", tool);
    // The last part of the path, "Home", is read as a value name under the key.
    EXPECT_EQ(Resolve(Definition({{kUseRegistry, "1"},
                                  {kRegistryPath, std::string("HKCU\\") + kToolKey + "\\Home"}})),
              scratch.Path());
    // A key path reads the key's default value.
    SetValue(HKEY_CURRENT_USER, kToolKey, nullptr, "C:\\Default\\");
    // The same key without a value name reads the default value. The default's trailing backslash
    // is dropped in the result.
    EXPECT_EQ(Resolve(Definition({{kUseRegistry, "1"},
                                  {kRegistryPath, std::string("HKCU\\") + kToolKey}})),
              "C:\\Default");

    EXPECT_EQ(Resolve(Definition({{kUseFixedPath, "1"}, {kFixedPath, "C:\\Fixed"}})), "C:\\Fixed");
}

TEST_F(RunTimeFoldersShellTest, FromTheFixedDrives) {
    // A file of a name nothing else has, found by walking drive C:.
    const std::string name = "vellum-run-time-" + std::to_string(GetCurrentProcessId()) + ".dll";
    CloseHandle(CreateFileA(scratch.File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                            nullptr));
    // The file search walks drive C:, so the scratch folder has to be there for the file to be
    // found.
    ASSERT_EQ(scratch.Path().substr(0, 3), "C:\\");
    EXPECT_EQ(Resolve(Definition({{kUseFileSearch, "1"}, {kFileName, name}, {kFileOnFixedDrives, "1"}})),
              scratch.Path());
    // A folder given whole is itself, on a drive of the asked kind.
    EXPECT_EQ(Resolve(Definition({{kUseFolderSearch, "1"}, {kFolderName, scratch.Path()},
                                  {kFolderOnFixedDrives, "1"}})),
              scratch.Path());
    // It is the same existing folder, but only network drives are asked for. C: is fixed, so
    // nothing matches and the result is "".
    EXPECT_EQ(Resolve(Definition({{kUseFolderSearch, "1"}, {kFolderName, scratch.Path()},
                                  {kFolderOnNetworkDrives, "1"}})),
              "");
}

TEST_F(RunTimeFoldersShellTest, NotFoundShowsTheBox) {
    const std::string definition =
        Definition({{kUseAppPath, "1"}, {kAppPathProgram, "VellumNoSuchProgram.exe"},
                    {kShowNotFound, "1"}, {kSetMissingFlag, "1"}});
    // Starts as "unset" so that the empty result checked below proves Resolve assigned it.
    std::string result = "unset";
    // The first lambda runs the resolution. The second is given each box that appears, and the
    // count of boxes is compared with one afterwards.
    const int boxes = PlayBoxes([&] { result = Resolve(definition); },
                                [](int, const BoxView& view) {
                                    EXPECT_EQ(view.Caption, "Error");
                                    EXPECT_NE(view.Plain.find("RunTimeDir (VellumNoSuchProgram.exe)"),
                                              std::string::npos)
                                        << view.Plain;
                                    EXPECT_NE(view.Plain.find("Not Found!"), std::string::npos);
                                    // Answers the box so that Resolve can go on and return.
                                    Press(view, "&OK");
                                });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(result, "");
    // Set because the definition asks for kSetMissingFlag.
    EXPECT_TRUE(folders.Missing);
}

TEST_F(RunTimeFoldersShellTest, ThePlaceholderOfASlot) {
    RunTimeFolders& process = ProcessRunTimeFolders();
    // Slot index 1 is written, and it is named <RunTimeDir_2> below, so the placeholder numbers
    // count from one.
    process.Definitions[1] = Definition({{kUseFixedPath, "1"}, {kFixedPath, scratch.Path()}});
    // <RunTimeDir_1> refers to an empty slot and expands to nothing, while the filled slot gets a
    // "\\" before the following text.
    EXPECT_EQ(ExpandPlaceholders("<RunTimeDir_2>tool.exe <RunTimeDir_1>", "\\", false, true, true),
              scratch.Path() + "\\tool.exe ");
    // Resets the process-wide folders so later tests see empty definitions. It runs even after a
    // failed EXPECT, since EXPECT does not leave the test.
    process = RunTimeFolders();
}

TEST(PlaceholdersShellTest, ThisMachinesValues) {
    // Gives <InstallDir> its value. The reset at the end clears it for other tests.
    SetInstallFolders("C:\\Program Files\\Vellum Sample", "C:\\Shared", "");
    const std::string windows = WindowsFolder(false);
    // The expected fonts folder is this registry value when that folder exists, and Windows\\Fonts
    // otherwise.
    const std::string fonts = ReadRegistryString(
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Fonts", "");
    struct Case {
        std::string text;
        std::string expected;
    };
    // A folder placeholder followed by text gets one "\\" before the text, and none at the end of
    // the input. So "<WinDir>|<WinSysDir>" gives windows + "\\|" + the system folder. In the last
    // case, "<Windows Directory>\\..\\x" shows that a written backslash is not doubled.
    const std::vector<Case> cases = {
        {"<InstallDir>SampleApp.exe", "C:\\Program Files\\Vellum Sample\\SampleApp.exe"},
        {"<WinDir>|<WinSysDir>", windows + "\\|" + SystemFolder(false)},
        {"<WinSys16Dir>", System16Folder(false)},
        {"<TempDir>x.tmp", TempFolder(true) + "x.tmp"},
        // No /OriginExe=: the origin is the running program.
        {"<SrcDir>", OwnFolder(false)},
        {"<OriginDir>", OwnFolder(false)},
        {"<OriginDisk>", OwnFolder(false).substr(0, 2)},
        {"<WinDrive>", windows.substr(0, 3)},
        {"<FontDir>", FolderExists(fonts) ? fonts : windows + "\\Fonts"},
        {"<ProgramFilesDir>", ReadRegistryString("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                                 "ProgramFilesDir", "")},
        {"<UserAppDataDir>Vellum", SpecialFolderPath(SpecialFolder::UserAppData, true) + "Vellum"},
        {"<ComputerName>/<LoggedUserName>", ComputerName() + "/" + UserName()},
        {"<UserName>", RegisteredOwner()},
        {"<Windows Directory>\\..\\x", WindowsFolder(true) + "..\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The third argument false leaves ".." segments as written. The call that follows passes
        // true, so "<WinDir>\\system32\\..\\Fonts" collapses to windows + "\\Fonts".
        EXPECT_EQ(ExpandPlaceholders(c.text, "\\", false, true, true), c.expected);
    }
    // Resolved dots.
    EXPECT_EQ(ExpandPlaceholders("<WinDir>\\system32\\..\\Fonts", "\\", true, true, true),
              windows + "\\Fonts");
    SetInstallFolders("", "", "");
}

TEST(PlaceholdersShellTest, DateAndMonthNameOfTheUsersLocale) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    // The date is taken between two clock readings, so a midnight crossing during the call still
    // matches one of the two expected days.
    const std::string date = ExpandPlaceholders("<Date=6>", "\\", false, false, false);
    SYSTEMTIME after{};
    GetLocalTime(&after);
    // Sixteen bytes hold the ten characters of yyyy-mm-dd plus the NUL.
    char expectedBefore[16];
    char expectedAfter[16];
    snprintf(expectedBefore, sizeof expectedBefore, "%04d-%02d-%02d", before.wYear, before.wMonth,
             before.wDay);
    snprintf(expectedAfter, sizeof expectedAfter, "%04d-%02d-%02d", after.wYear, after.wMonth,
             after.wDay);
    EXPECT_TRUE(date == expectedBefore || date == expectedAfter) << date;

    SystemPlaceholderSource source;
    char january[80] = {};
    // LOCALE_SMONTHNAME1 is January in the user's locale. MonthName counts months from one, and 13
    // gives "".
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, january, sizeof january);
    EXPECT_EQ(source.MonthName(1), january);
    EXPECT_FALSE(source.MonthName(12).empty());
    EXPECT_EQ(source.MonthName(13), "");
}

}  // namespace
