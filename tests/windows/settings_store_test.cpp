// The settings store on real INI files: a write replaces the whole file or leaves it as it was.
#include "settings/ini_store_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/date_time.h"
#include "foundation/unique_find_win32.h"
#include "foundation/unique_handle_win32.h"
#include "settings/agent_settings.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

// The names of the files in a folder.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found{};
    UniqueFind search = FindFirst(folder + "\\*", found);
    if (!search) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileA(search.get(), &found));
    return names;
}

// A write cut short after its copy was written, as a crash before the rename would cut it.
class RenameFailsStore : public WinIniStore {
protected:
    bool MoveOver(const std::string&, const std::string&) override {
        ++renames;
        return false;
    }

public:
    int renames = 0;
};

const char kOldFile[] =
    "; written by the installer\r\n"
    "[OriginalSetup]\r\n"
    "VersionOriginal=5\r\n"
    "ProbeSecondsLast=45000\r\n"
    "[Directories]\r\n"
    "TargetDir=C:\\Program Files\\Sample\r\n";

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileText(path, kOldFile)); }

    TestFolder folder;
    std::string path = folder.File("upd.original");
};

}  // namespace

TEST_F(SettingsStoreTest, AWriteReplacesTheFileKeepingEverythingElse) {
    WinIniStore store;
    AgentSettings settings(store, AgentFilesFor(folder.Path(), "upd.info"));
    ASSERT_EQ(settings.SettingsPath(), path);
    EXPECT_TRUE(settings.SetVersionOriginal(6));
    const int64_t time = TimeValueOf({2026, 12, 7, 19, 54, 44});
    EXPECT_TRUE(settings.SetProbeSecondsLast(time));  // two keys in one replacement

    const std::string text = FileText(path);
    EXPECT_NE(text.find("; written by the installer"), std::string::npos) << text;
    EXPECT_NE(text.find("VersionOriginal=6"), std::string::npos) << text;
    EXPECT_NE(text.find("\nProbeSecondsLast=" + std::to_string(time)), std::string::npos) << text;
    EXPECT_NE(text.find("\n__ProbeSecondsLast=07-DEC-2026 19:54:44"), std::string::npos) << text;
    EXPECT_EQ(settings.TargetDir(), "C:\\Program Files\\Sample");
    EXPECT_EQ(settings.VersionOriginal(), 6);
    EXPECT_EQ(settings.ProbeSecondsLast(), time);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"upd.original"}) << "no copy is left behind";

    // Another program's change counts at the next read.
    ASSERT_TRUE(WriteFileText(path, "[OriginalSetup]\r\nVersionOriginal=9\r\n"));
    EXPECT_EQ(settings.VersionOriginal(), 9);
}

TEST_F(SettingsStoreTest, AMissingFileIsMade) {
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    WinIniStore store;
    EXPECT_TRUE(store.Write(path, "OriginalSetup", "Stamp", "3"));
    EXPECT_EQ(store.Read(path, "OriginalSetup", "Stamp", "0"), "3");
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"upd.original"});
}

TEST_F(SettingsStoreTest, AWriteInterruptedAfterTheCopyLeavesTheOldFileWhole) {
    RenameFailsStore store;
    AgentSettings settings(store, AgentFilesFor(folder.Path(), "upd.info"));
    EXPECT_FALSE(settings.SetReAskSecondsLast(47000));
    EXPECT_FALSE(settings.SetVersionOriginal(6));
    EXPECT_EQ(store.renames, 2) << "both writes got as far as the rename";
    EXPECT_EQ(FileText(path), kOldFile);
    EXPECT_EQ(settings.VersionOriginal(), 5);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"upd.original"}) << "the copies are removed";

    // Without a file, nothing is made.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(settings.SetVersionOriginal(6));
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
}

TEST_F(SettingsStoreTest, AFileHeldOpenByAnotherProgramIsLeftAsItWas) {
    WinIniStore store;
    {
        // Another program holds the file open and lets nobody read it.
        UniqueHandle locked(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(locked.Valid());
        EXPECT_FALSE(store.Write(path, "OriginalSetup", "Stamp", "3"));
    }
    EXPECT_EQ(FileText(path), kOldFile);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"upd.original"});
}

TEST_F(SettingsStoreTest, WritesThatCannotBeMadeLeaveNoTrace) {
    WinIniStore store;
    // A read-only file stays as it is, and so does its folder.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(store.Write(path, "OriginalSetup", "Stamp", "3"));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(FileText(path), kOldFile);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"upd.original"});
    // No folder, and no folder at all in the path.
    EXPECT_FALSE(store.Write(folder.File("missing\\upd.original"), "OriginalSetup", "Stamp", "3"));
    EXPECT_FALSE(store.Write("upd.original", "OriginalSetup", "Stamp", "3"));
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"upd.original"});
}
