// DeleteMySelf in a real process: a copy of the test program deletes itself after its end.
#include "foundation/self_delete_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "child_process.h"
#include "foundation/self_delete.h"
#include "foundation/unique_handle_win32.h"
#include "polling.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

constexpr uint32_t kDeleteWaitMs = 15000;

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The batch works while this test waits; the test's own windows keep answering.
bool GoneInTime(const std::string& path) {
    return WaitUntil([&] { return !Exists(path); }, kDeleteWaitMs, WhileWaiting::kPumpMessages);
}

std::string BatchPath() {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    return std::string(temp, length) + kSelfDeleteBatchName;
}

// Makes sure a batch that is still looping ends: it stops once the executable is gone.
struct RemoveOnExit {
    std::string exe, folder;
    ~RemoveOnExit() {
        if (Exists(exe)) DeleteFileA(exe.c_str());
        if (!folder.empty() && Exists(folder)) RemoveDirectoryA(folder.c_str());
    }
};

// Starts the copy in its own folder as current folder and waits for its own end.
void RunSelfDeleting(const std::string& exe, const std::string& folder, bool removeFolder,
                     bool shortNames = false) {
    ChildProcess child;
    const std::string flags = std::string(removeFolder ? "1" : "0") + (shortNames ? " 1" : " 0");
    ASSERT_TRUE(child.Start(exe, kChildSelfDelete, flags, false, folder));
    uint32_t exitCode = 99;
    ASSERT_TRUE(child.WaitExit(20000, exitCode));
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace

TEST(DeleteMySelfTest, RemovesTheEndedExecutableAndKeepsItsFolder) {
    TestFolder folder;
    const std::string exe = folder.File("self deleting copy.exe");
    const std::string other = folder.File("stays.txt");
    ASSERT_TRUE(CopyTestProgram(exe));
    ASSERT_TRUE(WriteFileText(other, ""));
    RemoveOnExit cleanup{exe, ""};

    RunSelfDeleting(exe, folder.Path(), false);
    EXPECT_TRUE(GoneInTime(exe)) << exe;
    EXPECT_TRUE(Exists(folder.Path()));
    EXPECT_TRUE(Exists(other));
    // The batch deletes itself as its last step.
    EXPECT_TRUE(GoneInTime(BatchPath())) << BatchPath();
}

TEST(DeleteMySelfTest, WithFolderRemovalTheEmptiedFolderGoesToo) {
    TestFolder parent;
    const std::string folder = parent.Path() + "\\launcher folder";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string exe = folder + "\\X_setup copy.exe";
    ASSERT_TRUE(CopyTestProgram(exe));
    RemoveOnExit cleanup{exe, folder};

    // Started with its own folder as current folder, which DeleteMySelf has to let go of.
    RunSelfDeleting(exe, folder, true);
    EXPECT_TRUE(GoneInTime(exe)) << exe;
    EXPECT_TRUE(GoneInTime(folder)) << folder;
    EXPECT_TRUE(GoneInTime(BatchPath())) << BatchPath();
}

TEST(DeleteMySelfTest, WithShortNamesTheUnquotedBatchWorksToo) {
    TestFolder parent;
    const std::string folder = parent.Path() + "\\launcher long folder";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string exe = folder + "\\X_setup long name.exe";
    ASSERT_TRUE(CopyTestProgram(exe));
    RemoveOnExit cleanup{exe, folder};

    // The system keeps short names here, so the batch goes without quotes.
    char shortExe[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(exe.c_str(), shortExe, MAX_PATH), 0u);
    EXPECT_EQ(std::string(shortExe).find(' '), std::string::npos) << shortExe;

    RunSelfDeleting(exe, folder, true, true);
    EXPECT_TRUE(GoneInTime(exe)) << exe;
    EXPECT_TRUE(GoneInTime(folder)) << folder;
    EXPECT_TRUE(GoneInTime(BatchPath())) << BatchPath();
}
