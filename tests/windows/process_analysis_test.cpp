// Window and process analysis against real windows and processes: the test program's own
// windows, and copies of the test program started as helper processes.
#include "foundation/process_analysis_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "child_process.h"
#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"
#include "foundation/process_viewer_win32.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "foundation/window_info_win32.h"
#include "polling.h"
#include "test_support.h"

namespace {

const std::string kNotRunning = "C:\\nowhere\\vellum_never_started.exe";

// Index of the window among the analyser's collected windows; -1 when it is not there.
int IndexOf(const TAnalizer& analizer, HWND window) {
    for (int i = 0; i < analizer.Count; ++i)
        if (analizer.Windows[i] == window) return i;
    return -1;
}

std::unique_ptr<TAnalizer> Analyse(uint32_t processId) {
    auto analizer = std::make_unique<TAnalizer>();
    analizer->Reset(processId);
    analizer->Collect();
    analizer->Score();
    return analizer;
}

// Runs a wait on a thread of its own while this one pumps messages; false when it has not
// returned after a minute, far beyond the second or so that the waits here take. A wait that
// never ends so fails its case instead of hanging the test until ctest ends it; its thread is
// left to the end of the process.
bool ReturnsInTime(std::function<void()> wait) {
    const auto returned = std::make_shared<std::atomic<bool>>(false);
    std::thread([wait, returned] {
        wait();
        *returned = true;
    }).detach();
    return WaitUntil([&] { return returned->load(); }, 60000, WhileWaiting::kPumpMessages);
}

// A copy of the test program under its own name in a fresh folder, started in a mode.
struct Helper {
    TestFolder folder;
    std::string path;
    ChildProcess child;

    explicit Helper(const std::string& name = "vellum helper.exe") : path(folder.File(name)) {}
    bool Start(const std::string& mode, const std::string& args = "") {
        return CopyTestProgram(path) && child.Start(path, mode, args);
    }
};

}  // namespace

// ---- TAnalizer ----------------------------------------------------------------------------

TEST(TAnalizerTest, MainWindowOwningTwoDialogsWins) {
    // Created before the main window so that enumeration meets it first.
    TestWindow hiddenTool("", false);
    TestWindow main("Main", true);
    TestWindow dialog1("Dialog 1", true, main.Handle());
    TestWindow dialog2("Dialog 2", true, main.Handle());
    ASSERT_TRUE(hiddenTool.Handle() && main.Handle() && dialog1.Handle() && dialog2.Handle());
    ASSERT_TRUE(IsWindowVisible(main.Handle()) && IsWindowVisible(dialog1.Handle()));

    const auto analizer = Analyse(GetCurrentProcessId());
    const int mainAt = IndexOf(*analizer, main.Handle());
    const int dialog1At = IndexOf(*analizer, dialog1.Handle());
    const int dialog2At = IndexOf(*analizer, dialog2.Handle());
    const int hiddenAt = IndexOf(*analizer, hiddenTool.Handle());
    ASSERT_GE(mainAt, 0);
    ASSERT_GE(dialog1At, 0);
    ASSERT_GE(dialog2At, 0);
    ASSERT_GE(hiddenAt, 0);
    EXPECT_EQ(analizer->Scores[mainAt], 15);     // (itself + 2 owned) * 4 + caption + visible
    EXPECT_EQ(analizer->Scores[dialog1At], 3);   // caption + visible
    EXPECT_EQ(analizer->Scores[dialog2At], 3);
    EXPECT_EQ(analizer->Scores[hiddenAt], 4);    // unowned, nothing else
    EXPECT_EQ(analizer->MainWindow(), main.Handle());
    EXPECT_EQ(analizer->ProcessId, GetCurrentProcessId());
}

TEST(TAnalizerTest, IndirectlyOwnedWindowsCountForTheTopOwner) {
    TestWindow main("", false);
    TestWindow middle("Middle", true, main.Handle());
    TestWindow inner("Inner", false, middle.Handle());
    ASSERT_TRUE(main.Handle() && middle.Handle() && inner.Handle());

    const auto analizer = Analyse(GetCurrentProcessId());
    const int mainAt = IndexOf(*analizer, main.Handle());
    ASSERT_GE(mainAt, 0);
    EXPECT_EQ(analizer->Scores[mainAt], 12);  // 3 points * 4, hidden and uncaptioned
    EXPECT_EQ(analizer->Scores[IndexOf(*analizer, middle.Handle())], 3);
    EXPECT_EQ(analizer->Scores[IndexOf(*analizer, inner.Handle())], 2);
    EXPECT_EQ(analizer->MainWindow(), main.Handle());
}

TEST(TAnalizerTest, EqualScoresGoToTheFirstEnumeratedWindow) {
    TestWindow a("A", true);
    TestWindow b("B", true);
    const auto analizer = Analyse(GetCurrentProcessId());
    const int aAt = IndexOf(*analizer, a.Handle());
    const int bAt = IndexOf(*analizer, b.Handle());
    ASSERT_GE(aAt, 0);
    ASSERT_GE(bAt, 0);
    EXPECT_EQ(analizer->Scores[aAt], 7);
    EXPECT_EQ(analizer->Scores[bAt], 7);
    EXPECT_EQ(analizer->MainWindow(), aAt < bAt ? a.Handle() : b.Handle());
}

TEST(TAnalizerTest, ResetClearsAnEarlierCollection) {
    TestWindow window("Window", true);
    auto analizer = Analyse(GetCurrentProcessId());
    ASSERT_GT(analizer->Count, 0);
    analizer->Reset(12345);
    EXPECT_EQ(analizer->Count, 0);
    EXPECT_EQ(analizer->ProcessId, 12345u);
    EXPECT_EQ(analizer->Windows[0], nullptr);
    EXPECT_EQ(analizer->Scores[0], 0);
    EXPECT_EQ(analizer->MainWindow(), nullptr);
}

TEST(TAnalizerTest, HiddenUncaptionedWindowsOwnedByAnotherProcessGiveNoMainWindow) {
    TestWindow owner("Owner in the test process", true);
    ASSERT_NE(owner.Handle(), nullptr);
    Helper helper;
    const std::string ownerText =
        IntText(static_cast<int64_t>(reinterpret_cast<uintptr_t>(owner.Handle())));
    ASSERT_TRUE(helper.Start(kChildOwnedHidden, ownerText));

    const auto analizer = Analyse(helper.child.Pid());
    ASSERT_GE(analizer->Count, 2);
    for (int i = 0; i < analizer->Count; ++i) {
        SCOPED_TRACE(WindowClassName(analizer->Windows[i]) + " [" +
                     WindowCaption(analizer->Windows[i]) + "]");
        EXPECT_EQ(TopOwnerWindow(analizer->Windows[i]), owner.Handle());
        EXPECT_EQ(analizer->Scores[i], 0);
    }
    EXPECT_EQ(analizer->MainWindow(), nullptr);
    // The process owns top-level windows, so it is found, but it has no main window.
    EXPECT_EQ(FindProcessId(helper.path, true, false), helper.child.Pid());
    EXPECT_EQ(FindMainWindow(helper.path, true, false), nullptr);
    EXPECT_FALSE(PostCloseToProgram(helper.path, true));
}

BOOL CALLBACK ListOwnWindow(HWND window, LPARAM context) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == GetCurrentProcessId())
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

TEST(TAnalizerTest, CollectsTheProcesssWindowsInOrderButNoInputMethodWindow) {
    TestWindow first("First", true);
    TestWindow second("", false);
    std::vector<HWND> all;
    EnumWindows(ListOwnWindow, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> expected;
    for (HWND window : all)
        if (WindowClassName(window) != "IME" && WindowClassName(window) != "MSCTFIME UI")
            expected.push_back(window);
    ASSERT_GE(expected.size(), 2u);

    const auto analizer = Analyse(GetCurrentProcessId());
    ASSERT_EQ(analizer->Count, static_cast<int>(expected.size()));
    for (int i = 0; i < analizer->Count; ++i) EXPECT_EQ(analizer->Windows[i], expected[i]);
    // Wine gives every thread with windows a hidden "Default IME" window; were it collected,
    // its caption would outscore the hidden uncaptioned window (6 against 4).
    EXPECT_EQ(analizer->MainWindow(), first.Handle());
}

TEST(TAnalizerTest, CollectsNoMoreThanItsCapacity) {
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < TAnalizer::kCapacity + 5; ++i) {
        windows.push_back(std::make_unique<TestWindow>("", false));
        ASSERT_NE(windows.back()->Handle(), nullptr) << "window " << i;
    }
    const auto analizer = Analyse(GetCurrentProcessId());
    EXPECT_EQ(analizer->Count, TAnalizer::kCapacity);
    EXPECT_NE(analizer->MainWindow(), nullptr);
}

// ---- finding processes --------------------------------------------------------------------

TEST(FindProcessIdTest, FindsTheTestProgramWhileItOwnsAWindow) {
    TestWindow window("Window of the test", false);
    const std::string own = OwnExePath();
    const uint32_t pid = GetCurrentProcessId();
    EXPECT_TRUE(IsWinNT());  // Wine reports the NT family: the window-owner way is used
    EXPECT_EQ(FindProcessId(own, false, false), pid);
    EXPECT_EQ(FindProcessId(own, true, true), pid);
    EXPECT_EQ(FindWindowOwnerProcessId(own, false), pid);
    // Only the file name counts, without regard to case, blanks or enclosing quotes.
    const std::string elsewhere = "C:\\elsewhere\\" + UpperCaseAscii(FileNameOf(own));
    EXPECT_EQ(FindProcessId(elsewhere, false, false), pid);
    EXPECT_EQ(FindProcessId("  \"" + own + "\"  ", false, false), pid);
    EXPECT_TRUE(IsProcessRunning(own));
    EXPECT_TRUE(IsProcessRunning("\"" + own + "\""));
}

TEST(FindProcessIdTest, AProgramThatDoesNotRunIsNotFound) {
    EXPECT_EQ(FindProcessId(kNotRunning, false, false), 0u);
    EXPECT_EQ(FindProcessId(kNotRunning, true, true), 0u);
    EXPECT_EQ(FindSnapshotProcessId(kNotRunning, false, false), 0u);
    EXPECT_FALSE(IsProcessRunning(kNotRunning));
    EXPECT_EQ(FindMainWindow(kNotRunning, false, false), nullptr);
    EXPECT_FALSE(PostToMainWindow(kNotRunning, false, WM_NULL, 0, 0));
    EXPECT_FALSE(PostCloseToProgram(kNotRunning, true));
    EXPECT_FALSE(PostQuitToProgram(kNotRunning, true));
    EXPECT_FALSE(KillProcess(kNotRunning, true));
}

TEST(FindProcessIdTest, AProcessWithoutWindowsIsFoundOnlyInTheSnapshot) {
    Helper helper("vellum windowless.exe");
    ASSERT_TRUE(helper.Start(kChildNoWindows));
    EXPECT_TRUE(IsProcessIdAlive(helper.child.Pid()));
    // The window-owner way (NT) does not see it ...
    EXPECT_EQ(FindProcessId(helper.path, false, false), 0u);
    EXPECT_FALSE(IsProcessRunning(helper.path));
    // ... the snapshot does, by its file name (Wine's snapshot reports bare file names).
    EXPECT_EQ(FindSnapshotProcessId("vellum windowless.exe", false, false), helper.child.Pid());
    EXPECT_EQ(FindSnapshotProcessId(" VELLUM WINDOWLESS.EXE ", false, true), helper.child.Pid());
}

TEST(FindProcessIdTest, SnapshotSearchPrefersTheLastMatchUnlessAskedForTheFirst) {
    Helper first("vellum snapshot twin.exe");
    Helper second("vellum snapshot twin.exe");
    ASSERT_TRUE(first.Start(kChildNoWindows));
    ASSERT_TRUE(second.Start(kChildNoWindows));
    const uint32_t firstListed = FindSnapshotProcessId("vellum snapshot twin.exe", false, true);
    const uint32_t lastListed = FindSnapshotProcessId("vellum snapshot twin.exe", false, false);
    EXPECT_NE(firstListed, lastListed);
    for (uint32_t pid : {firstListed, lastListed})
        EXPECT_TRUE(pid == first.child.Pid() || pid == second.child.Pid()) << pid;
}

TEST(FindProcessIdTest, SameFileNameInTwoFoldersCountsAsTheSameProgram) {
    Helper first("vellum twin.exe");
    Helper second("vellum twin.exe");
    ASSERT_TRUE(first.Start(kChildMainWindow));
    ASSERT_TRUE(second.Start(kChildMainWindow));
    const uint32_t found = FindProcessId(first.path, false, false);
    EXPECT_TRUE(found == first.child.Pid() || found == second.child.Pid()) << found;
    EXPECT_EQ(FindProcessId(second.path, false, false), found);
    EXPECT_EQ(FindProcessId(second.path, false, true), found);
    // It is the process of the first window that enumeration meets: the one listed.
    EXPECT_EQ(SUB::Value(RunningProgramsPairs(), "vellum twin.exe"), IntText(found));
}

TEST(FindProcessIdTest, ProcessIdListSeesRunningAndEndedProcesses) {
    EXPECT_TRUE(IsProcessIdAlive(GetCurrentProcessId()));
    Helper helper("vellum short lived.exe");
    ASSERT_TRUE(helper.Start(kChildNoWindows));
    const uint32_t pid = helper.child.Pid();
    EXPECT_TRUE(IsProcessIdAlive(pid));
    helper.child.Stop();
    EXPECT_FALSE(IsProcessIdAlive(pid));
}

// ---- messages to the main window ----------------------------------------------------------

TEST(PostToMainWindowTest, DeliversARegisteredMessageToTheMainWindowOfAnotherProcess) {
    Helper helper;
    ASSERT_TRUE(helper.Start(kChildMainWindow));
    const HWND main = FindMainWindow(helper.path, false, false);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowClassName(main), kChildMainClass);
    EXPECT_EQ(WindowCaption(main), kChildMainCaption);

    const UINT ping = RegisterWindowMessageA(kChildPingMessage);
    EXPECT_TRUE(PostToMainWindow(helper.path, false, ping, 7, 9));
    uint32_t exitCode = 0;
    ASSERT_TRUE(helper.child.WaitExit(20000, exitCode));
    EXPECT_EQ(exitCode, kExitByPing + 7009);
}

TEST(PostToMainWindowTest, DeliversToAWindowOfTheTestItself) {
    TestWindow window("Receiver", true);
    const int before = TestWindow::CountedMessages();
    ASSERT_EQ(FindMainWindow(OwnExePath(), false, false), window.Handle());
    EXPECT_TRUE(PostToMainWindow(OwnExePath(), false, TestWindow::CountMessage(), 0, 0));
    EXPECT_TRUE(WaitUntil([&] { return TestWindow::CountedMessages() == before + 1; }, 5000,
                          WhileWaiting::kPumpMessages));
}

TEST(PostToMainWindowTest, CloseAndQuitArriveWith15And255) {
    // The helper's exit code tells which message ended it and with which parameters.
    const struct {
        const char* message;
        bool (*post)(const std::string& path, bool ignoreName);
        uint32_t exitBase;
    } cases[] = {
        {"WM_CLOSE", PostCloseToProgram, kExitByClose},
        {"WM_QUIT", PostQuitToProgram, kExitByQuit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Helper helper;
        ASSERT_TRUE(helper.Start(kChildMainWindow));
        EXPECT_TRUE(c.post(helper.path, true));
        uint32_t exitCode = 0;
        ASSERT_TRUE(helper.child.WaitExit(20000, exitCode));
        EXPECT_EQ(exitCode, c.exitBase + 15255);
    }
}

// ---- ending and waiting -------------------------------------------------------------------

TEST(KillProcessTest, TerminatesTheProgramWithExitCode0) {
    Helper helper;
    ASSERT_TRUE(helper.Start(kChildMainWindow));
    EXPECT_TRUE(KillProcess(helper.path, true));
    uint32_t exitCode = 99;
    ASSERT_TRUE(helper.child.WaitExit(20000, exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(IsProcessRunning(helper.path));
}

TEST(KillProcessTest, DebugLineNamesIdExistenceAndPath) {
    EXPECT_EQ(KillProcessLine(0, false, kNotRunning),
              "PID=0\t   Exists=FALSE\t  >C:\\nowhere\\vellum_never_started.exe<");
    EXPECT_EQ(KillProcessLine(1234, true, "C:\\App\\app.exe"),
              "PID=1234\t   Exists=TRUE\t  >C:\\App\\app.exe<");
}

TEST(WaitForProcessEndTest, ReturnsOnceTheProgramHasEnded) {
    Helper helper;
    ASSERT_TRUE(helper.Start(kChildMainWindow));
    ASSERT_TRUE(PostCloseToProgram(helper.path, true));
    WaitForProcessEnd("\"" + helper.path + "\"", 0);
    EXPECT_FALSE(helper.child.Running());
    EXPECT_FALSE(IsProcessRunning(helper.path));
}

TEST(WaitForProcessEndTest, FollowsTheFoundProcessUntilItEnds) {
    Helper helper;
    // Still running at the lookup after 1 s; closes itself later.
    ASSERT_TRUE(helper.Start(kChildMainWindow, "2500"));
    WaitForProcessEnd(helper.path, 0);
    uint32_t exitCode = 0;
    ASSERT_TRUE(helper.child.WaitExit(0, exitCode)) << "returned while the program ran";
    EXPECT_EQ(exitCode, 99u);
}

TEST(WaitForProcessEndTest, GivesUpAfterTheTimeOutWhileTheProgramRuns) {
    Helper helper;
    ASSERT_TRUE(helper.Start(kChildMainWindow));
    WaitForProcessEnd(helper.path, 2000);
    EXPECT_TRUE(helper.child.Running());
    EXPECT_TRUE(IsProcessRunning(helper.path));
}

TEST(WaitForProcessEndTest, ReturnsForAProgramThatDoesNotRun) {
    // Without a time limit, only finding no process ends the wait: for each of these names no
    // program runs, though one named much like them does, and is left running.
    Helper helper("vellum waited.exe");
    ASSERT_TRUE(helper.Start(kChildMainWindow));
    for (const std::string& path : {kNotRunning, "\"" + kNotRunning + "\"", helper.folder.File("vellum other.exe"),
                                    helper.folder.File("vellum waited.ex"), helper.folder.File("vellum waited.exe.old"),
                                    std::string("C:\\nowhere\\waited.exe")}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(FindProcessId(path, false, false), 0u);
        EXPECT_TRUE(ReturnsInTime([path] { WaitForProcessEnd(path, 0); }));
        EXPECT_TRUE(helper.child.Running());
    }
}

TEST(WaitForProcessEndTest, KeepsTheCallersWindowsServed) {
    TestWindow window("Served while waiting", false);
    const int before = TestWindow::CountedMessages();
    PostMessageA(window.Handle(), TestWindow::CountMessage(), 0, 0);
    WaitForProcessEnd(kNotRunning, 0);
    EXPECT_EQ(TestWindow::CountedMessages(), before + 1);
}

TEST(WaitWhileWindowExistsTest, ReturnsWhenTheWindowIsGone) {
    TestWindow window("Going away soon", false, nullptr, "VellumTestGoingAway");
    ASSERT_NE(window.Handle(), nullptr);
    // The window destroys itself on its timer, which only the wait's pumping dispatches.
    SetTimer(window.Handle(), 1, 300, nullptr);
    WaitWhileWindowExists("VellumTestGoingAway", "Going away soon");
    EXPECT_FALSE(IsWindow(window.Handle()));
}

TEST(WaitWhileWindowExistsTest, ReturnsAtOnceWithoutSuchWindow) {
    // A window that matches in class or title only is not waited for; nor is anything when
    // both are empty, though windows of every class and title exist.
    TestWindow window("Other title", false, nullptr, "VellumTestStays");
    ASSERT_NE(window.Handle(), nullptr);
    const struct {
        const char* windowClass;
        const char* title;
    } cases[] = {
        {"VellumTestStays", "Not this title"},
        {"VellumTestNoSuchClass", "Other title"},
        {"VellumTestNoSuchClass", ""},
        {"", "Not this title"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.windowClass) + " [" + c.title + "]");
        EXPECT_TRUE(ReturnsInTime([c] { WaitWhileWindowExists(c.windowClass, c.title); }));
        EXPECT_TRUE(IsWindow(window.Handle()));
    }
}
