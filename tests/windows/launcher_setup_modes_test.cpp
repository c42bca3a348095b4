// The setup-run roles of launcher.exe: banners, the one-tick setup run, the relaunch from the
// work folder for packages on removable disks.
#include <windows.h>

#include <gtest/gtest.h>

#include "message_window.h"
#include "package/package_writer.h"
#include "polling.h"
#include "test_support.h"

namespace {

std::string MakeSetup(const TestFolder& folder, uint8_t options) {
    PackageLayout layout;
    layout.Options = options;
    layout.Files.push_back({"readme.txt", "", "setup package", 0, false, ""});
    std::string path = folder.File("setup.exe");
    WriteLauncherWithPackage(layout, path);
    return path;
}

}  // namespace

TEST(LauncherSetupRun, BannersReachTheViewerAndTheRunEnds) {
    TestFolder folder;
    DebugViewer viewer;
    std::string setup = MakeSetup(folder, 0);
    ProcessResult run = RunAndCapture(setup, "/x=1");
    ASSERT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 0u);
    std::string pid = std::to_string(run.ProcessId);
    std::string commandLine = "\"" + setup + "\" /x=1";
    EXPECT_TRUE(viewer.WaitFor(pid + " ==== STUB START ====> " + commandLine + "<\r\n")) << viewer.Text();
    EXPECT_TRUE(viewer.WaitFor(pid + " ==== ThisIs_AutoUpdateProg=FALSE\r\n"));
    EXPECT_TRUE(viewer.WaitFor(pid + " ==== STUB END ====> " + commandLine + "<\r\n\r\n"));
    EXPECT_LT(viewer.Text().find("STUB START"), viewer.Text().find("ThisIs_AutoUpdateProg"));
    EXPECT_FALSE(FileExists(folder.File("X_setup.log"))) << "no run log outside the agent";
}

TEST(LauncherSetupRun, CopyToTempFirstRelaunchesAYCopyThatDeletesItself) {
    TestFolder folder;
    DebugViewer viewer;
    std::string setup = MakeSetup(folder, kOptCopyToTempFirst);
    // The copy reads the package from the first volume beside the launcher.
    ASSERT_TRUE(CopyFileA(setup.c_str(), (setup + ".001").c_str(), FALSE));
    ProcessResult run = RunAndCapture(setup, "/custom=1");
    EXPECT_EQ(run.ExitCode, 0u);
    std::string expected = "/custom=1 /SpanCdLvl=2 /SpanDiskFName1=\"" + setup + ".001\" /OriginExe=\"" + setup + "\"<";
    ASSERT_TRUE(viewer.WaitFor(expected)) << viewer.Text();
    // The relaunched copy's own start line names its path in the work folder.
    std::string text = viewer.Text();
    size_t copyLine = text.find("\\Y_setup.exe\" " + expected);
    ASSERT_NE(copyLine, std::string::npos) << text;
    size_t pathStart = text.find('"', text.rfind("STUB START", copyLine)) + 1;
    std::string copy = text.substr(pathStart, copyLine + 12 - pathStart);
    EXPECT_TRUE(viewer.WaitFor("Y_setup.exe\" " + expected + "\r\n\r\n")) << "the copy ended";
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(copy); }, 20000)) << copy;
    EXPECT_TRUE(FileExists(setup));
}

TEST(LauncherSetupRun, SpanLevelThreeNeitherRelaunchesNorDeletes) {
    TestFolder folder;
    DebugViewer viewer;
    std::string setup = MakeSetup(folder, kOptCopyToTempFirst);
    ProcessResult run = RunAndCapture(setup, "/SpanCdLvl=3");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(viewer.WaitFor(" ==== STUB END ====> "));
    Sleep(1500);
    EXPECT_EQ(viewer.Count(" ==== STUB START ====> "), 1) << viewer.Text();
    EXPECT_TRUE(FileExists(setup));
}
