// The setup-run roles of launcher.exe: banners, the one-tick setup run, the relaunch from the
// work folder for packages on removable disks.
#include <windows.h>

#include <gtest/gtest.h>

#include "message_window.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"
#include "polling.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

std::string MakeSetup(const TestFolder& folder, uint8_t options) {
    // One small readme.txt with the given option bits, put behind the real launcher and written as
    // setup.exe in the test's folder.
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
    // The launcher echoes its own command line as Windows builds it: the quoted path, a space,
    // then the arguments.
    std::string commandLine = "\"" + setup + "\" /x=1";
    EXPECT_TRUE(viewer.WaitFor(pid + " ==== STUB START ====> " + commandLine + "<\r\n")) << viewer.Text();
    EXPECT_TRUE(viewer.WaitFor(pid + " ==== ThisIs_AutoUpdateProg=FALSE\r\n"));
    // The end banner is followed by one empty line.
    EXPECT_TRUE(viewer.WaitFor(pid + " ==== STUB END ====> " + commandLine + "<\r\n\r\n"));
    // The start banner must come before the ThisIs_AutoUpdateProg line in the viewer's text.
    EXPECT_LT(viewer.Text().find("STUB START"), viewer.Text().find("ThisIs_AutoUpdateProg"));
    EXPECT_FALSE(FileExists(folder.File("X_setup.log"))) << "no run log outside the agent";
}

TEST(LauncherSetupRun, CopyToTempFirstRelaunchesAYCopyThatInstallsFromTheBuiltFirstVolume) {
    TestFolder folder, product;
    DebugViewer viewer;
    // The product as a publisher packs it: the reference engine installs data.txt.
    std::string target = folder.File("installed");
    ASSERT_TRUE(CopyFileA(BuiltProgram("Engine.exe").c_str(), product.File("Engine.exe").c_str(), FALSE));
    ASSERT_TRUE(WriteFileText(product.File("Engine.ini"),
                              "[Engine]\r\nTargetFolder=" + target + "\r\nExitCode=0\r\n[Files]\r\n1=data.txt\r\n"));
    ASSERT_TRUE(WriteFileText(product.File("data.txt"), "payload"));
    std::string setup = folder.File("setup.exe");
    ProcessResult packed = RunAndCapture(BuiltProgram("vpack.exe"), "build --stub \"" + LauncherPath() + "\" --output \"" +
                                                                         setup + "\" --run=Engine.exe --copy-to-temp-first \"" +
                                                                         product.Path() + "\"");
    ASSERT_EQ(packed.ExitCode, 0u) << packed.Output;
    // The builder writes the package as a first volume named after the setup with ".001" appended.
    ASSERT_TRUE(FileExists(setup + ".001")) << packed.Output;
    EXPECT_EQ(TGFileInfo::Create(setup).Trailer().FileCount, 0u) << "the launcher itself holds no records";

    ProcessResult run = RunAndCapture(setup, "/custom=1");
    EXPECT_EQ(run.ExitCode, 0u);
    // The relaunched copy gets the caller's own switches first, then the span level, the first
    // volume's path and the original setup's path, each quoted.
    std::string expected = "/custom=1 /SpanCdLvl=2 /SpanDiskFName1=\"" + setup + ".001\" /OriginExe=\"" + setup + "\"<";
    ASSERT_TRUE(viewer.WaitFor(expected)) << viewer.Text();
    // The relaunched copy's own start line names its path in the work folder.
    std::string text = viewer.Text();
    size_t copyLine = text.find("\\Y_setup.exe\" " + expected);
    ASSERT_NE(copyLine, std::string::npos) << text;
    // rfind goes back to the nearest start banner before the copy's line, and the first quote
    // after it opens the copy's path.
    size_t pathStart = text.find('"', text.rfind("STUB START", copyLine)) + 1;
    // The length ends 12 characters past copyLine, the length of "\Y_setup.exe", so the path stops
    // before its closing quote.
    std::string copy = text.substr(pathStart, copyLine + 12 - pathStart);
    EXPECT_TRUE(viewer.WaitFor("Y_setup.exe\" " + expected + "\r\n\r\n", 60000)) << "the copy ended";
    // The copy removes its own file once it has run; the wait allows up to 20 seconds.
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(copy); }, 20000)) << copy;
    EXPECT_TRUE(FileExists(setup));
    // The copy read the builder's first volume: its engine ran and installed the file.
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload") << viewer.Text();
    EXPECT_NE(FileText(target + "\\engine-report.txt").find("ExitCode=0"), std::string::npos);
}

TEST(LauncherSetupRun, SpanLevelThreeNeitherRelaunchesNorDeletes) {
    TestFolder folder;
    DebugViewer viewer;
    std::string setup = MakeSetup(folder, kOptCopyToTempFirst);
    ProcessResult run = RunAndCapture(setup, "/SpanCdLvl=3");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(viewer.WaitFor(" ==== STUB END ====> "));
    // The pause leaves a relaunched copy time to write a second start banner, so a count of one
    // shows there was no relaunch.
    Sleep(1500);
    EXPECT_EQ(viewer.Count(" ==== STUB START ====> "), 1) << viewer.Text();
    EXPECT_TRUE(FileExists(setup));
}
