// The update agent's shut-down step against the real SampleApp.exe: each method's effect on a
// second program, the waits, the user's box, and what the step reports.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/debug_log_win32.h"
#include "foundation/process_analysis_win32.h"
#include "foundation/unique_handle_win32.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "polling.h"
#include "support/file_text.h"
#include "test_support.h"
#include "update/shut_down_win32.h"

namespace {

constexpr DWORD kEndedByTest = 77;

// SampleApp.exe under a name of its own, running until it ends or the test ends it.
class RunningSample {
public:
    explicit RunningSample(const std::string& arguments = "") {
        // The copy's file name carries the test's process id, so the step is handed a path no
        // other run shares; TheUserIsAskedUntilTheProgramHasEnded reads this name back for the box
        // text.
        path_ = folder_.File("Sample_" + std::to_string(GetCurrentProcessId()) + ".exe");
        // On failure process_ stays empty, so Started() is false, the test's ASSERT stops it, and
        // the destructor does nothing.
        if (!CopyFileA(BuiltProgram("SampleApp.exe").c_str(), path_.c_str(), FALSE)) return;
        std::string line = "\"" + path_ + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return;
        // The process handle is kept to poll, wait on and end the program; the thread handle is
        // never used, so it is closed at once.
        process_.Reset(info.hProcess);
        CloseHandle(info.hThread);
        // Found by the step only once it owns a window.
        WaitUntil([this] { return IsProcessRunning(path_); }, 20000);
    }
    ~RunningSample() {
        // Members are destroyed after this body, so the wait lets the program end before folder_
        // removes its copied executable.
        if (Running()) TerminateProcess(process_.Get(), 1);
        if (process_.Valid()) WaitForSingleObject(process_.Get(), 10000);
    }
    const std::string& Path() const { return path_; }
    bool Started() const { return process_.Valid() && IsProcessRunning(path_); }
    // A zero-timeout wait returns WAIT_TIMEOUT only while the process has not ended.
    bool Running() const { return process_.Valid() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
    // The exit code once it has ended (waits up to 10 s for that).
    DWORD ExitCode() const {
        // If the program is still alive after 10 s, STILL_ACTIVE comes back, so a comparison with
        // 0, 15 or 77 fails instead of passing by chance.
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process_.Get(), 10000) == WAIT_OBJECT_0) GetExitCodeProcess(process_.Get(), &code);
        return code;
    }
    void End() const { TerminateProcess(process_.Get(), kEndedByTest); }

private:
    TestFolder folder_;
    std::string path_;
    UniqueHandle process_;
};

// PROG_NAME is expected to come back replaced by the program's file name, as
// TheUserIsAskedUntilTheProgramHasEnded checks.
const ShutDownBox kBox{"Please close PROG_NAME to go on with the update.", "Attention", "|&OK|&Cancel|", 0};

TEST(ShutDownProcessTest, EachMethodEndsTheProgramItsWay) {
    const struct {
        const char* method;
        ShutDownState state;
        bool ends;
        DWORD exitCode;
    } cases[] = {
        {"Using WM_CLOSE", kProgramEnded, true, 0},
        {"Using WM_QUIT", kProgramEnded, true, 15},  // the quit message's first parameter
        {"Using Terminate Process", kProgramEnded, true, 0},
        // No action and no wait: the step returns with the program still running.
        {"Don't Shut Down", kProgramStillRunning, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        RunningSample sample;
        ASSERT_TRUE(sample.Started());
        DebugViewer viewer;
        // The step's result and whether the program still runs are checked separately, so a wrong
        // state and a wrong effect are reported apart.
        EXPECT_EQ(ShutDownProcess(sample.Path(), c.method, kBox), c.state);
        EXPECT_EQ(sample.Running(), !c.ends);
        if (c.ends) {
            EXPECT_EQ(sample.ExitCode(), c.exitCode);
        }
        const std::string pid = std::to_string(GetCurrentProcessId());
        // The step's trace lines carry this process's id, which keeps other processes' output out.
        // If marker 8 is missing, find gives npos, the largest value, and EXPECT_LT fails.
        ASSERT_TRUE(viewer.WaitFor(pid + " ==== PerformAutoUpdate-9 ===="));
        const std::string trace = viewer.Text();
        EXPECT_LT(trace.find(pid + " ==== PerformAutoUpdate-8 ===="), trace.find(pid + " ==== PerformAutoUpdate-9 ===="));
    }
}

TEST(ShutDownProcessTest, TerminatingWritesTheProcessLine) {
    RunningSample sample;
    ASSERT_TRUE(sample.Started());
    // The id is read before the step, because after termination the process can no longer be found
    // by its path.
    const DWORD id = FindProcessId(sample.Path(), true, false);
    DebugViewer viewer;
    EXPECT_EQ(ShutDownProcess(sample.Path(), "Using Terminate Process", kBox), kProgramEnded);
    EXPECT_TRUE(viewer.WaitFor("PID=" + std::to_string(id) + "\t   Exists=TRUE\t  >" + sample.Path() + "<"))
        << viewer.Text();
}

// Methods that do nothing, and a program that ignores the close request: the step waits until
// the program ends, here because the test ends it after a while.
TEST(ShutDownProcessTest, WithoutAnEffectiveActionTheStepWaitsForTheEnd) {
    const struct {
        const char* method;
        const char* arguments;
    } cases[] = {
        {"using WM_CLOSE", ""},  // another case is another text
        {"", ""},
        {"Using WM_CLOSE", "/IgnoreClose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.method + "\" " + c.arguments);
        RunningSample sample(c.arguments);
        ASSERT_TRUE(sample.Started());
        std::atomic<bool> runningWhileWaiting{false};
        std::thread test([&] {
            // After 2.5 s the thread records whether the step's action left the program running,
            // then ends it with kEndedByTest; only then may the waiting step return.
            Sleep(2500);
            runningWhileWaiting = sample.Running();
            sample.End();
        });
        const ShutDownState state = ShutDownProcess(sample.Path(), c.method, kBox);
        // The join comes before the checks so runningWhileWaiting holds the thread's value.
        test.join();
        EXPECT_TRUE(runningWhileWaiting) << "the step's action ended the program";
        EXPECT_EQ(state, kProgramEnded);
        // 77 proves the test's End() ended the program, not anything the step did.
        EXPECT_EQ(sample.ExitCode(), kEndedByTest);
    }
}

TEST(ShutDownProcessTest, TheUserIsAskedUntilTheProgramHasEnded) {
    RunningSample sample;
    ASSERT_TRUE(sample.Started());
    // For example "...\\Sample_1234.exe" gives "Sample_1234.exe", the text PROG_NAME should
    // become.
    const std::string name = sample.Path().substr(sample.Path().rfind('\\') + 1);
    DebugViewer viewer;
    ShutDownState state = kProgramWasNotRunning;
    const int boxes = PlayBoxes([&] { state = ShutDownProcess(sample.Path(), "Issue a Message Box", kBox); },
                                [&](int index, const BoxView& box) {
                                    EXPECT_EQ(box.Caption, "Attention");
                                    EXPECT_NE(box.Plain.find("Please close " + name + " to go on with the update."),
                                              std::string::npos)
                                        << box.Plain;
                                    // The user closes the program only when asked the second time.
                                    if (index == 1) {
                                        // The second box (index 1) closes the program and waits
                                        // for it to end before OK is pressed, so the step's next
                                        // look finds it gone and shows no third box.
                                        PostMessageA(FindMainWindow(sample.Path(), true, false), WM_CLOSE, 0, 0);
                                        EXPECT_EQ(sample.ExitCode(), 0u);
                                    }
                                    Press(box, "&OK");
                                });
    // The first OK, with the program still running, brings the box back; the second, after it
    // ended, lets the step return.
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(state, kProgramEnded);
    EXPECT_TRUE(viewer.WaitFor("s1=Please close " + name + " to go on with the update.<"));
}

TEST(ShutDownProcessTest, AProgramThatIsNotRunningGivesZero) {
    TestFolder folder;
    // A path in a fresh, empty folder names no running program, so every method, the box included,
    // must report kProgramWasNotRunning.
    for (const char* method : {"Using WM_CLOSE", "Issue a Message Box", "Don't Shut Down"})
        EXPECT_EQ(ShutDownProcess(folder.File("NotRunning.exe"), method, kBox), kProgramWasNotRunning) << method;
}

TEST(ShutDownProcessTest, TheRunLogFramesTheStep) {
    SetRunLogSwitch(true);
    // Deleting the log first means only this call's lines are searched; the switch is turned off
    // and the log deleted once it is read.
    DeleteFileA(LogFilePath().c_str());
    TestFolder folder;
    const std::string program = folder.File("Absent.exe");
    ShutDownProcess(program, "Using WM_QUIT", kBox);
    SetRunLogSwitch(false);
    const std::string log = FileText(LogFilePath());
    DeleteFileA(LogFilePath().c_str());
    EXPECT_NE(log.find("Shut Down Process() - START  (" + program + ")  Method: Using WM_QUIT\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Shut Down Process() - END\r\n"), std::string::npos) << log;
}

}  // namespace
