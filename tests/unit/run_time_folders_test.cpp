/*
 * Checks how a run-time folder is resolved from a bar-separated definition of 22 fields. The
 * resolver tries in turn the App Paths registry entry, a named registry value, file and folder
 * searches over fixed and network drives, and a fixed path. The first step that yields a folder
 * wins. All outside access goes through TableSystem, which answers from tables and logs each
 * registry read, drive search and not-found box in calls, so tests can assert which steps ran and
 * in what order. RunTimeFolders carries the shared state: slot definitions, the Missing flag and
 * the SearchStarting and ResolutionEnded hooks.
 */
#include "folders/run_time_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Registry values keyed "view|key|value" (view "32" or "64"), and the files, folders and
// drive search hits a test gives.
class TableSystem : public RunTimeFolderSystem {
public:
    std::map<std::string, std::string> registry;
    std::set<std::string> files;
    std::set<std::string> folders;
    std::map<std::string, std::string> fixedDriveHits;
    std::map<std::string, std::string> networkDriveHits;
    std::vector<std::string> calls;

    // Builds the lookup name as view|key|value, where an empty value name stands for the key's
    // default value, logs it, and returns an empty string on any miss.
    std::string RegistryString(const std::string& key, const std::string& value,
                               bool view64) override {
        const std::string name = std::string(view64 ? "64" : "32") + "|" + key + "|" + value;
        calls.push_back("registry " + name);
        const auto found = registry.find(name);
        return found == registry.end() ? "" : found->second;
    }
    // FileExists and FolderExists are not logged, so calls holds only registry reads, drive
    // searches and boxes.
    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    bool FolderExists(const std::string& path) override { return folders.count(path) > 0; }
    // Fixed and network searches share one interface but read separate hit tables keyed by the
    // exact name asked for, so a test can place a hit on one kind of drive only.
    bool FindFileOnDrives(const std::string& name, bool network, std::string& found) override {
        calls.push_back(std::string(network ? "network" : "fixed") + " file " + name);
        return Hit(network ? networkDriveHits : fixedDriveHits, name, found);
    }
    bool FindFolderOnDrives(const std::string& name, bool network, std::string& found) override {
        calls.push_back(std::string(network ? "network" : "fixed") + " folder " + name);
        return Hit(network ? networkDriveHits : fixedDriveHits, name, found);
    }
    void ShowNotFound(const std::string& displayName) override {
        calls.push_back("box " + displayName);
    }

private:
    static bool Hit(const std::map<std::string, std::string>& hits, const std::string& name,
                    std::string& found) {
        const auto hit = hits.find(name);
        if (hit == hits.end()) return false;
        found = hit->second;
        return true;
    }
};

// A definition of 22 fields with the given ones set.
std::string Definition(const std::map<int, std::string>& fields) {
    // The list opens with a bar and puts one after each field, so field i sits between the i-th
    // and the next bar; an empty map gives 23 bars.
    std::string list = "|";
    for (int i = 0; i < 22; ++i) {
        const auto field = fields.find(i);
        list += (field == fields.end() ? "" : field->second) + "|";
    }
    return list;
}

// Keys built from this prefix end in an empty value name because the App Paths step reads the
// key's default value.
const std::string kAppPaths =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

class RunTimeFoldersTest : public testing::Test {
protected:
    std::string Resolve(const std::map<int, std::string>& fields) {
        return ResolveRunTimeFolder(Definition(fields), folders, system);
    }
    TableSystem system;
    RunTimeFolders folders;
};

TEST_F(RunTimeFoldersTest, AppPathsGiveTheProgramsFolder) {
    // The stored value is quoted; the expected result shows quotes and file name stripped, leaving
    // the folder.
    system.registry["32|" + kAppPaths + "editor.exe|"] = "\"C:\\Tools\\Editor\\editor.exe\"";
    EXPECT_EQ(Resolve({{kUseAppPath, "1"}, {kAppPathProgram, "editor.exe"}}), "C:\\Tools\\Editor");
    // Only "1" turns a step on.
    EXPECT_EQ(Resolve({{kUseAppPath, "yes"}, {kAppPathProgram, "editor.exe"}}), "");
}

TEST_F(RunTimeFoldersTest, RegistryViews) {
    const std::string key = kAppPaths + "tool.exe";
    system.registry["64|" + key + "|"] = "C:\\Program Files\\Tool\\tool.exe";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"0", ""}, {"1", ""}, {"-1", ""}, {"x", ""},
        {"2", "C:\\Program Files\\Tool"}, {"3", "C:\\Program Files\\Tool"},
    };
    // Only the 64-bit view holds the entry here: blank, 0, 1, negative and non-numeric views find
    // nothing, while 2 and 3 reach it.
    for (const auto& [view, expected] : cases) {
        SCOPED_TRACE("view [" + view + "]");
        EXPECT_EQ(Resolve({{kUseAppPath, "1"}, {kAppPathProgram, "tool.exe"}, {kAppPathView, view}}),
                  expected);
    }
    // Above 2 the own view wins when it has the value.
    system.registry["32|" + key + "|"] = "C:\\Program Files (x86)\\Tool\\tool.exe";
    // With both views now filled, view 5 returns the 32-bit path; view 3 above found the 64-bit
    // one only because the 32-bit entry was then missing.
    EXPECT_EQ(Resolve({{kUseAppPath, "1"}, {kAppPathProgram, "tool.exe"}, {kAppPathView, "5"}}),
              "C:\\Program Files (x86)\\Tool");
    // RegistryViewOf trims blanks before reading the number.
    EXPECT_EQ(RegistryViewOf(" 2 "), RegistryView::Wide);
}

TEST_F(RunTimeFoldersTest, RegistryValueOrDefaultValue) {
    // The key's default value first.
    system.registry["32|HKLM\\Software\\Maker\\Tool|"] = "C:\\Maker\\Tool\\";
    // The stored folder's trailing backslash is dropped in the result.
    EXPECT_EQ(Resolve({{kUseRegistry, "1"}, {kRegistryPath, "HKLM\\Software\\Maker\\Tool"}}),
              "C:\\Maker\\Tool");
    // Then the last part of the path as the value's name; a file stands for its folder when
    // that exists.
    system.registry["64|HKLM\\Software\\Maker|Home"] = "D:\\Maker\\maker.exe";
    system.files = {"D:\\Maker\\maker.exe"};
    system.folders = {"D:\\Maker"};
    const std::map<int, std::string> byValue = {
        {kUseRegistry, "1"}, {kRegistryPath, "HKLM\\Software\\Maker\\Home"}, {kRegistryView, "2"}};
    // The last part of the path, Home, becomes the value name under its parent key, read here from
    // the 64-bit view. The file path it holds yields its folder.
    EXPECT_EQ(Resolve(byValue), "D:\\Maker");
    system.folders.clear();
    // With the folder gone, the existing file alone gives no result.
    EXPECT_EQ(Resolve(byValue), "");
}

TEST_F(RunTimeFoldersTest, DriveSearchesInOrder) {
    system.networkDriveHits["lib.dll"] = "N:\\Shared\\lib.dll";
    system.fixedDriveHits["Common\\Data"] = "D:\\Vendor\\Common\\Data";
    int hookCalls = 0;
    // The hook runs before each drive search of a file when kHookBeforeFileSearch is 1; fixed and
    // network searches here make two calls.
    folders.SearchStarting = [&] { ++hookCalls; };
    EXPECT_EQ(Resolve({{kUseFileSearch, "1"}, {kFileName, "lib.dll"}, {kFileOnFixedDrives, "1"},
                       {kFileOnNetworkDrives, "1"}, {kHookBeforeFileSearch, "1"}}),
              "N:\\Shared");
    // Fixed drives are searched before network drives, and the found file is reduced to its
    // folder.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"fixed file lib.dll", "network file lib.dll"}));
    EXPECT_EQ(hookCalls, 2);

    system.calls.clear();
    // A failed file search passes on to the folder search, whose hit is returned whole rather than
    // reduced to a parent.
    EXPECT_EQ(Resolve({{kUseFileSearch, "1"}, {kFileName, "none.dll"}, {kFileOnFixedDrives, "1"},
                       {kUseFolderSearch, "1"}, {kFolderName, "Common\\Data"},
                       {kFolderOnFixedDrives, "1"}, {kFolderOnNetworkDrives, "1"}}),
              "D:\\Vendor\\Common\\Data");
    // The folder was found on a fixed drive: the network drives are not searched; the hook
    // was not asked for.
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"fixed file none.dll", "fixed folder Common\\Data"}));
    EXPECT_EQ(hookCalls, 2);
}

TEST_F(RunTimeFoldersTest, FixedPathAndTheFirstStepThatFinds) {
    system.registry["32|" + kAppPaths + "a.exe|"] = "C:\\A\\a.exe";
    // The App Paths step comes before the fixed path and wins when it finds the program.
    EXPECT_EQ(Resolve({{kUseAppPath, "1"}, {kAppPathProgram, "a.exe"}, {kUseFixedPath, "1"},
                       {kFixedPath, "C:\\Fixed"}}),
              "C:\\A");
    // b.exe has no App Paths entry, so the fixed path is used.
    EXPECT_EQ(Resolve({{kUseAppPath, "1"}, {kAppPathProgram, "b.exe"}, {kUseFixedPath, "1"},
                       {kFixedPath, "C:\\Fixed"}}),
              "C:\\Fixed");
}

TEST_F(RunTimeFoldersTest, NotFoundShowsTheBoxAndSetsTheFlagWhenAsked) {
    struct Case {
        std::map<int, std::string> fields;
        std::vector<std::string> calls;
        bool missing;
    };
    // Each case lists its definition fields, the exact log it must produce and the expected
    // Missing flag.
    const std::vector<Case> cases = {
        // The display name is the first step's name.
        {{{kUseAppPath, "1"}, {kAppPathProgram, "x.exe"}, {kUseFileSearch, "1"},
          {kFileName, "y.dll"}, {kShowNotFound, "1"}},
         {"registry 32|" + kAppPaths + "x.exe|", "box x.exe"}, false},
        {{{kUseFolderSearch, "1"}, {kFolderName, "Vendor"}, {kShowNotFound, "1"},
          {kSetMissingFlag, "1"}},
         {"box Vendor"}, true},
        {{{kUseFixedPath, "1"}, {kSetMissingFlag, "1"}}, {}, true},
        // The empty definition: nothing, no box.
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        system.calls.clear();
        // Reset before each case so every expected flag reflects that case alone.
        folders.Missing = false;
        EXPECT_EQ(Resolve(c.fields), "");
        EXPECT_EQ(system.calls, c.calls);
        EXPECT_EQ(folders.Missing, c.missing);
    }
}

TEST_F(RunTimeFoldersTest, SlotsAreResolvedOnce) {
    // Definitions is indexed from 0 while RunTimeFolder takes slot numbers from 1, so this is slot
    // 3.
    folders.Definitions[2] = Definition({{kUseFolderSearch, "1"}, {kFolderName, "Tools"},
                                         {kFolderOnFixedDrives, "1"}});
    system.fixedDriveHits["Tools"] = "C:\\Tools\\";
    int ended = 0;
    folders.ResolutionEnded = [&] { ++ended; };
    // The hit ends in a backslash but the folder is returned without one.
    EXPECT_EQ(RunTimeFolder(3, false, folders, system), "C:\\Tools");
    // Asking again with a trailing backslash adds one to the cached folder; the single logged call
    // shows no second search.
    EXPECT_EQ(RunTimeFolder(3, true, folders, system), "C:\\Tools\\");
    EXPECT_EQ(system.calls.size(), 1u);
    // An empty slot is empty, resolved once as well, and never "\".
    EXPECT_EQ(RunTimeFolder(1, true, folders, system), "");
    EXPECT_EQ(RunTimeFolder(1, true, folders, system), "");
    // ResolutionEnded fires once per slot resolved, not once per call.
    EXPECT_EQ(ended, 2);
    // Slots 0 and 9 are out of range and give an empty string without resolving or firing the
    // hook.
    EXPECT_EQ(RunTimeFolder(0, false, folders, system), "");
    EXPECT_EQ(RunTimeFolder(9, false, folders, system), "");
    EXPECT_EQ(ended, 2);
    // A fixed path of "*" is a folder like any other.
    folders.Definitions[7] = Definition({{kUseFixedPath, "1"}, {kFixedPath, "*"}});
    // A fixed path of * comes back unchanged, and later calls reuse the cached result.
    EXPECT_EQ(RunTimeFolder(8, false, folders, system), "*");
    EXPECT_EQ(RunTimeFolder(8, false, folders, system), "*");
    EXPECT_EQ(ended, 3);
}

}  // namespace
