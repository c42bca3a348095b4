// Helper processes and windows for the window and process analysis tests. The test program
// doubles as its own helper: started with "--vellum-child=<mode> ...", a copy of it plays the
// other program (a window owner, a process without windows, a launcher deleting itself)
// before GoogleTest ever runs. Every helper process and window is ended by its owner object.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/unique_handle_win32.h"
#include "foundation/unique_window_win32.h"

// Child modes and their arguments.
inline constexpr const char* kChildMainWindow = "main-window";    // a visible main window
                                                                   // [lifetime in ms]
inline constexpr const char* kChildOwnedHidden = "owned-hidden";  // hidden windows owned by
                                                                   // a window of the parent
inline constexpr const char* kChildNoWindows = "no-windows";      // no window at all
inline constexpr const char* kChildSelfDelete = "self-delete";    // DeleteMySelf, then exit
                                                                   // <removeFolder 0|1>
                                                                   // <shortNames 0|1>
inline constexpr const char* kChildMessageBox = "message-box";    // a Yes/No/Cancel box; its
                                                                   // answer is the exit code
// A box whose owner is a destroyed window, over an active window of the helper's own; exit
// code: the answer, plus kChildActiveEnabled when that window is enabled afterwards.
inline constexpr const char* kChildBoxWithoutWindow = "box-without-window";
inline constexpr uint32_t kChildActiveEnabled = 1000;

// The message-box child's title and text (with mark-up) and the text it shows.
inline constexpr const char* kChildBoxTitle = "Confirm";
inline constexpr const char* kChildBoxText = "Setup is ready.<P>Continue with the <B>installation</B>?";
inline constexpr const char* kChildBoxPlain = "Setup is ready.\r\nContinue with the installation?";

// The main-window child's class and caption, and the registered message it answers.
inline constexpr const char* kChildMainClass = "VellumTestMain";
inline constexpr const char* kChildMainCaption = "Vellum test main window";
inline constexpr const char* kChildPingMessage = "VellumTestPing";
// How the main-window child reports what ended it, as its exit code: the base plus
// first parameter * 1000 + second parameter of the message.
inline constexpr uint32_t kExitByPing = 1000000;
inline constexpr uint32_t kExitByClose = 2000000;
inline constexpr uint32_t kExitByQuit = 3000000;

// Copies the running test program to path; false when the copy failed.
bool CopyTestProgram(const std::string& path);

// One helper process, terminated (if still running) and waited for on destruction.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program (a copy of the test program) in the mode with extra arguments, current
    // folder workFolder (empty: the parent's). With waitReady, returns once the child has
    // set up its windows (false when it did not within 20 s).
    bool Start(const std::string& program, const std::string& mode, const std::string& args = "",
               bool waitReady = true, const std::string& workFolder = "");
    uint32_t Pid() const { return pid_; }
    bool Running() const;
    // Waits (pumping messages) up to ms for the end; true with the exit code when it ended.
    bool WaitExit(uint32_t ms, uint32_t& exitCode);
    // Terminates a running child and waits for it.
    void Stop();

private:
    UniqueHandle process_;
    uint32_t pid_ = 0;
};

// A window of the test process, destroyed by the destructor unless it is gone already.
class TestWindow {
public:
    TestWindow(const std::string& caption, bool visible, HWND owner = nullptr,
               const std::string& className = "VellumTestWindow");
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Handle() const { return window_.Get(); }

    // Messages "VellumTestCount" that windows of this class have received.
    static int CountedMessages();
    static UINT CountMessage();

private:
    UniqueWindow window_;
};

// Waits for the object up to ms while dispatching this thread's messages.
bool WaitPumping(HANDLE object, uint32_t ms);
