// The update agent's process roles, end to end on the real launcher.exe: the test plays the
// debug viewer, the listener program and the programs that steer a running agent.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/binary_file.h"
#include "message_window.h"
#include "package/package_writer.h"
#include "polling.h"
#include "support/file_text.h"
#include "test_support.h"
#include "update/agent_messages.h"

namespace {

// The tests find the agent's work copy by the window class it registers.
const char kCopyClass[] = ".AutoUpdate.X_agent";

class AgentTest : public testing::Test {
protected:
    // Any process owning such a window is terminated before and after each test, so a copy left
    // running by one test cannot answer the next.
    void SetUp() override { TerminateWindowOwners(kCopyClass); }
    void TearDown() override { TerminateWindowOwners(kCopyClass); }

    // agent.exe in the test folder: an agent-flagged launcher whose agent file name is its own.
    std::string MakeAgent(bool runLog) {
        PackageLayout layout;
        layout.IsUpdateAgent = 1;
        // Only with this option does the copy write X_agent.log;
        // NoRunLogWhenThePackageDoesNotAskForIt checks the case without it.
        if (runLog) layout.Options = kOptAgentRunLog;
        layout.AgentRecord = "|http://127.0.0.1/updates|upd.ini|agent.exe|token|0|";
        // Entry s0 of this table becomes the copy's window caption, as the first test checks.
        layout.LanguageTable = "\x02\x01" "English\x01s0=Sample Agent\x01\x02";
        layout.Files.push_back({"readme.txt", "", "agent package", 0, false, ""});
        std::string path = folder.File("agent.exe");
        WriteLauncherWithPackage(layout, path);
        return path;
    }
    HWND CopyWindow() const { return FindWindowA(kCopyClass, nullptr); }
    // Both return false once WaitUntil gives up, so a copy that never starts or never ends fails
    // the assertion instead of hanging the test.
    bool WaitForCopyWindow() const { return WaitUntil([&] { return CopyWindow() != nullptr; }); }
    bool WaitForCopyGone() const { return WaitUntil([&] { return CopyWindow() == nullptr; }); }

    TestFolder folder;
    DebugViewer viewer;
};

}  // namespace

TEST_F(AgentTest, AgentFileStartsItsWorkCopyWhichLogsRunsAndDeletesItselfOnStop) {
    std::string agent = MakeAgent(true);
    // The started process exits with 0 while the copy keeps running, so the test then waits for
    // the copy's window rather than for the process.
    ProcessResult start = RunAndCapture(agent, "");
    ASSERT_TRUE(start.Started);
    EXPECT_EQ(start.ExitCode, 0u);
    ASSERT_TRUE(WaitForCopyWindow()) << viewer.Text();
    std::string copy = folder.File("X_agent.exe");
    EXPECT_TRUE(FileExists(copy));
    char caption[64] = {};
    GetWindowTextA(CopyWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Sample Agent") << "the caption is the package's text s0";

    // The banners of both processes reached the viewer.
    EXPECT_TRUE(viewer.WaitFor(std::to_string(start.ProcessId) + " ==== STUB START ====> "));
    EXPECT_TRUE(viewer.WaitFor(std::to_string(start.ProcessId) + " ==== ThisIs_AutoUpdateProg=TRUE\r\n"));
    EXPECT_TRUE(viewer.WaitFor(std::to_string(start.ProcessId) + " ==== STUB END ====> "));
    EXPECT_TRUE(viewer.WaitFor(" AutoUpdateTimerCount=")) << "the copy's ticks";

    // Running agent.exe again with /STOP=0 steers the copy that is already running; deleting its
    // own program file can take longer than the window takes to go, hence the 20-second wait.
    ProcessResult stop = RunAndCapture(agent, "/STOP=0");
    EXPECT_EQ(stop.ExitCode, 0u);
    ASSERT_TRUE(WaitForCopyGone()) << "a stop value of 0 ends the copy at its next tick";
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(copy); }, 20000)) << "the copy deletes its program file";

    std::string log = FileText(folder.File("X_agent.log"));
    // Only the presence of each fragment in the run log is checked, not their order.
    for (const char* line : {"=== START === ", "CommandLine=", "Agent Version=1.0.0.1", "DoRunStubWin() --- Start",
                             "X_ExeIsRunning=FALSE", "ThisIs_Plain_AutoUpdate_Exe=TRUE",
                             "CreateAndRun_X_Exe() --- Start", "Create X_ File ", "WinExec: " ,
                             " X ThisIs_X_AutoUpdate_Exe=TRUE", " X WinMain", " X DeleteMySelf",
                             "PostProcessMessage(wm_ShutDown) to: ", "HandleParamOK() --- End", "=== EXIT === "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(AgentTest, NoRunLogWhenThePackageDoesNotAskForIt) {
    std::string agent = MakeAgent(false);
    ASSERT_TRUE(RunAndCapture(agent, "").Started);
    ASSERT_TRUE(WaitForCopyWindow());
    RunAndCapture(agent, "/STOP=0");
    ASSERT_TRUE(WaitForCopyGone());
    // Neither the copy's log nor the agent's own log may be written.
    EXPECT_FALSE(FileExists(folder.File("X_agent.log")));
    EXPECT_FALSE(FileExists(folder.File("agent.log")));
}

TEST_F(AgentTest, ListenerRegistrationAndRequests) {
    std::string agent = MakeAgent(true);
    // The listener is a window in this process; its handle and registered message number go on the
    // command line as /WM_MSG=handle:message.
    Listener listener(RegisterWindowMessageA("VellumTestNotice"));
    std::string registration = "/WM_MSG=" + std::to_string(reinterpret_cast<uintptr_t>(listener.Handle())) + ":" +
                               std::to_string(listener.Message());
    ProcessResult run = RunAndCapture(agent, registration);
    EXPECT_EQ(run.ExitCode, 0u);
    // The copy's first two notices are its window handle, then the message number it takes
    // requests on; both are needed before the copy can be addressed.
    ASSERT_TRUE(listener.WaitForCount(2)) << viewer.Text();
    HWND copyWindow = CopyWindow();
    ASSERT_NE(copyWindow, nullptr);
    auto received = listener.Received();
    EXPECT_EQ(received[0].first, static_cast<WPARAM>(kNoticeMainWindow));
    EXPECT_EQ(received[0].second, reinterpret_cast<LPARAM>(copyWindow));
    EXPECT_EQ(received[1].first, static_cast<WPARAM>(kNoticeAgentMessage));
    EXPECT_EQ(received[1].second, static_cast<LPARAM>(wm_AgentMsg));

    // The Set requests write the settings file beside the agent, the Get requests read it back.
    std::string settings = folder.File("upd.original");
    struct {
        WPARAM write, read;
        uint32_t value;
        const char* key;
        const char* stored;
    } keys[] = {{kSetProbeSecondsInterval, kGetProbeSecondsInterval, 3600, "ProbeSecondsInterval", "3600"},
                {kSetReAskSecondsInterval, kGetReAskSecondsInterval, 0xFFFFFFFF, "ReAskSecondsInterval", "-1"},
                {kSetProbeSecondsLast, kGetProbeSecondsLast, 3911234567u, "ProbeSecondsLast", "3911234567"},
                {kSetReAskSecondsLast, kGetReAskSecondsLast, 86400 * 2, "ReAskSecondsLast", "172800"}};
    // For each key, the Set request must return 0, the file must hold the stored text, and the Get
    // request must return the value. For example, 0xFFFFFFFF is stored as "-1" yet reads back
    // whole through the uint32_t cast, while 3911234567 is stored unsigned.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(SendMessageA(copyWindow, wm_AgentMsg, k.write, static_cast<LPARAM>(k.value)), 0);
        char text[64] = {};
        // Read straight from the file, so the stored form is checked without going through the
        // copy.
        GetPrivateProfileStringA("OriginalSetup", k.key, "", text, sizeof text, settings.c_str());
        EXPECT_EQ(std::string(text), k.stored);
        EXPECT_EQ(static_cast<uint32_t>(SendMessageA(copyWindow, wm_AgentMsg, k.read, 0)), k.value);
    }
    char date[64] = {};
    GetPrivateProfileStringA("OriginalSetup", "__ReAskSecondsLast", "", date, sizeof date, settings.c_str());
    EXPECT_EQ(std::string(date), "01-JAN-1900 00:00:00");
    // The versions are written into the two files directly, then fetched through the copy:
    // OriginalSetup of upd.original and NewSetup of upd.ini.
    WritePrivateProfileStringA("OriginalSetup", "VersionOriginal", "17", settings.c_str());
    WritePrivateProfileStringA("NewSetup", "VersionNew", "18", folder.File("upd.ini").c_str());
    EXPECT_EQ(SendMessageA(copyWindow, wm_AgentMsg, kGetVersionOriginal, 0), 17);
    EXPECT_EQ(SendMessageA(copyWindow, wm_AgentMsg, kGetVersionNew, 0), 18);
    EXPECT_EQ(SendMessageA(copyWindow, wm_AgentMsg, kGetActivity, 0), 0) << "idle";

    // The life countdown: the copy quits after its next tick and tells the listener.
    SendMessageA(copyWindow, wm_AgentMsg, kSetLifeCountdown, 0);
    ASSERT_TRUE(WaitForCopyGone());
    ASSERT_TRUE(listener.WaitForCount(3));
    EXPECT_EQ(listener.Received()[2].first, static_cast<WPARAM>(kNoticeLoopEnded));
}

TEST_F(AgentTest, TestRequestToACopyThatWasNotRunningAlsoShutsItDown) {
    std::string agent = MakeAgent(true);
    // /TEST=5 starts a copy and forwards the request to it; the log line checked below records the
    // request posted to the copy's path with the value 5.
    ProcessResult run = RunAndCapture(agent, "/TEST=5");
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_TRUE(viewer.WaitFor(" AutoUpdateTimerCount=")) << viewer.Text();
    // The forced check raises the count to 1, and the extra wm_ShutDown 2 ends the copy.
    ASSERT_TRUE(WaitForCopyGone()) << viewer.Text();
    std::string log = FileText(folder.File("X_agent.log"));
    EXPECT_NE(log.find("PostProcessMessage(wm_AgentMsg) to: " + folder.File("X_agent.exe") +
                       " - AU_PerformUpdateCycle (5)"), std::string::npos) << log;
}

TEST_F(AgentTest, ASecondCopyFromTheSamePathOnlyLogs) {
    std::string agent = MakeAgent(true);
    RunAndCapture(agent, "");
    ASSERT_TRUE(WaitForCopyWindow());
    HWND first = CopyWindow();
    // The copy's program file is started a second time while the first copy runs; the second
    // process must exit with 0 and leave the first copy's window and file in place.
    ProcessResult second = RunAndCapture(folder.File("X_agent.exe"), "");
    EXPECT_EQ(second.ExitCode, 0u);
    EXPECT_TRUE(viewer.WaitFor(std::to_string(second.ProcessId) + " ==== STUB END ====> "));
    EXPECT_EQ(CopyWindow(), first);
    EXPECT_TRUE(FileExists(folder.File("X_agent.exe"))) << "the second process must not delete the program";
    // A running agent told to stop through the window message directly.
    PostMessageA(first, wm_ShutDown, 0, 0);
    EXPECT_TRUE(WaitForCopyGone());
}

TEST_F(AgentTest, FirstCloseOnlyAsksForAnAbortTheSecondEndsTheCopy) {
    std::string agent = MakeAgent(false);
    RunAndCapture(agent, "");
    ASSERT_TRUE(WaitForCopyWindow());
    HWND copy = CopyWindow();
    // The first WM_CLOSE only shows up as a timer count of -1 while the window lives on; the
    // second ends the copy, which logs wm_Destroy.
    PostMessageA(copy, WM_CLOSE, 0, 0);
    ASSERT_TRUE(viewer.WaitFor(" AutoUpdateTimerCount=-1")) << "the copy goes on ticking after the first close";
    EXPECT_TRUE(IsWindow(copy)) << "one close request must not end the agent";
    PostMessageA(copy, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForCopyGone());
    EXPECT_TRUE(viewer.WaitFor("- wm_Destroy -\r\n"));
}
