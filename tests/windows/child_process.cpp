/*
 * Serves both sides of the helper processes. Initialising g_childModeChecked calls
 * RunChildModeIfAsked during static initialisation. When the command line holds the child switch,
 * it runs one mode, which ends the process through ExitProcess, so main and GoogleTest never run
 * there. On the parent side, ChildProcess::Start creates a uniquely named event and passes its
 * name right after the mode. The child sets that event once its windows exist, and Start waits for
 * it with WaitPumping, so the parent's own windows keep getting their messages meanwhile.
 * TestWindow registers its class on first use, with a procedure that counts one registered
 * message.
 */
#include "child_process.h"

#include <cstring>
#include <vector>

#include "foundation/module_path_win32.h"
#include "foundation/self_delete_win32.h"
#include "foundation/text_utils.h"
#include "ui/message_box_layout.h"
#include "ui/rich_message_box_win32.h"

namespace {

// The switch is found anywhere in the command line. The words after it are the mode, the event
// name and then the mode's own arguments.
constexpr const char* kChildSwitch = "--vellum-child=";
// A helper whose parent vanished without ending it gives up after this long.
constexpr DWORD kChildLifetimeMs = 60000;
constexpr DWORD kReadyTimeoutMs = 20000;

// ---- the child side -----------------------------------------------------------------------

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(' ', start);
        // For the last word end is npos, and substr takes the rest. Runs of spaces give empty
        // words, which are dropped, so "a  b" yields a and b.
        const std::string word = text.substr(start, end == std::string::npos ? end : end - start);
        if (!word.empty()) words.push_back(word);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return words;
}

void SignalReady(const std::string& eventName) {
    // If the open fails, nothing is signalled, and a parent waiting for readiness times out after
    // 20 s.
    const UniqueHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName.c_str()));
    if (ready.Valid()) SetEvent(ready.Get());
}

// Keeps the child's windows responsive until the parent ends it (or the lifetime is over).
void PumpUntilEnded() {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. Each wait
    // returns on input or after 500 ms, so the lifetime is checked at least twice a second.
    while (GetTickCount() - start < kChildLifetimeMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
}

LONG g_exitCode = -1;
UINT g_pingMessage = 0;

uint32_t Reported(uint32_t base, WPARAM wParam, LPARAM lParam) {
    // A ping with wParam 3 and lParam 7 gives 1000000 + 3000 + 7 = 1003007.
    return base + static_cast<uint32_t>(wParam) * 1000 + static_cast<uint32_t>(lParam);
}

LRESULT CALLBACK ChildMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A registered message number is only known at run time, so it can't be a case label. The zero
    // test keeps WM_NULL from counting as a ping if registration failed.
    if (message == g_pingMessage && g_pingMessage != 0) {
        g_exitCode = static_cast<LONG>(Reported(kExitByPing, wParam, lParam));
        DestroyWindow(window);
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        g_exitCode = static_cast<LONG>(Reported(kExitByClose, wParam, lParam));
        DestroyWindow(window);
        return 0;
    case WM_TIMER:
        // The lifetime timer fired. Code 99 lies below every Reported base.
        g_exitCode = 99;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

[[noreturn]] void RunMainWindowChild(const std::string& eventName, const std::string& lifetime) {
    g_pingMessage = RegisterWindowMessageA(kChildPingMessage);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ChildMainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kChildMainClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, kChildMainClass, kChildMainCaption, WS_POPUP, 10, 10, 200,
                                  100, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) ExitProcess(98);
    ShowWindow(window, SW_SHOWNA);  // unactivated: see TestWindow
    // Given a lifetime, the window closes itself then (exit code 99).
    const int64_t lifetimeMs = ParseInt64(lifetime, kChildLifetimeMs);
    SetTimer(window, 1, static_cast<UINT>(lifetimeMs), nullptr);
    // Signalled only after the window is shown and its timer is set, so a parent woken by it finds
    // the window at once.
    SignalReady(eventName);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The loop ended without a handler choosing a code, for example on a WM_QUIT from the parent.
    // The quit's wParam and lParam are then reported under kExitByQuit.
    if (g_exitCode < 0)
        g_exitCode = static_cast<LONG>(Reported(kExitByQuit, message.wParam, message.lParam));
    ExitProcess(static_cast<UINT>(g_exitCode));
}

[[noreturn]] void RunOwnedHiddenChild(const std::string& eventName, const std::string& owner) {
    // The parent passes its window handle as a number. With the fallback 0 the windows have no
    // owner.
    HWND ownerWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(ParseInt64(owner, 0)));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumTestHidden";
    RegisterClassA(&windowClass);
    // Two owned windows that are never shown. If either can't be created, the child exits with 98
    // before signalling.
    for (int i = 0; i < 2; ++i)
        if (CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 50, 50, ownerWindow,
                            nullptr, windowClass.hInstance, nullptr) == nullptr)
            ExitProcess(98);
    SignalReady(eventName);
    PumpUntilEnded();
    ExitProcess(0);
}

[[noreturn]] void RunNoWindowsChild(const std::string& eventName) {
    SignalReady(eventName);
    Sleep(kChildLifetimeMs);
    ExitProcess(0);
}

[[noreturn]] void RunSelfDeleteChild(const std::string& removeFolder,
                                     const std::string& shortNames) {
    // Only the exact text "1" means true, and anything else, absent included, means false.
    DeleteMySelf(removeFolder == "1", shortNames == "1");
    ExitProcess(0);
}

[[noreturn]] void RunMessageBoxChild() {
    const int answer = ShowMessageBox(1, kChildBoxText, kChildBoxTitle, kDefaultButtonList, 0,
                                      kBoxButtonsYesNoCancel | kBoxIconQuestion, 0);
    ExitProcess(static_cast<UINT>(answer));
}

[[noreturn]] void RunBoxWithoutWindowChild(const std::string& eventName) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumTestBoxOwner";
    RegisterClassA(&windowClass);
    // The window a box disables while it is open: the active one.
    HWND active = CreateWindowExA(0, windowClass.lpszClassName, "Active", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                  200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    // A window created and destroyed at once leaves a handle that IsWindow rejects, which becomes
    // the box's owner.
    UniqueWindow goneWindow(CreateWindowExA(0, windowClass.lpszClassName, "Gone", WS_POPUP, 10, 10, 50, 50, nullptr,
                                            nullptr, windowClass.hInstance, nullptr));
    const HWND gone = goneWindow.Get();
    goneWindow.Reset();  // the box below is given an owner that no longer exists
    SetForegroundWindow(active);
    // Any unmet precondition exits with 98 without signalling, so a parent waiting for readiness
    // gets false.
    if (active == nullptr || gone == nullptr || IsWindow(gone) || GetActiveWindow() != active ||
        !IsWindowEnabled(active))
        ExitProcess(98);
    SignalReady(eventName);
    const int answer = ShowMessageBox(reinterpret_cast<UINT_PTR>(gone), kChildBoxText, kChildBoxTitle,
                                      kDefaultButtonList, 0, kBoxButtonsYesNoCancel | kBoxIconQuestion, 0);
    // Yes with the active window enabled again afterwards gives the answer + 1000. A window left
    // disabled gives the bare answer.
    ExitProcess(static_cast<UINT>(answer) + (IsWindowEnabled(active) ? kChildActiveEnabled : 0));
}

// Runs before GoogleTest: a helper process does its part and ends here.
bool RunChildModeIfAsked() {
    const std::string commandLine = GetCommandLineA();
    const size_t at = commandLine.find(kChildSwitch);
    if (at == std::string::npos) return false;
    const std::vector<std::string> words = Words(commandLine.substr(at + strlen(kChildSwitch)));
    // A missing position yields an empty string, so each mode sees an absent argument as empty.
    const auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
    const std::string mode = word(0);
    if (mode == kChildMainWindow) RunMainWindowChild(word(1), word(2));
    if (mode == kChildOwnedHidden) RunOwnedHiddenChild(word(1), word(2));
    if (mode == kChildNoWindows) RunNoWindowsChild(word(1));
    // Position 1 is the event name that Start always adds, and this mode doesn't use it.
    if (mode == kChildSelfDelete) RunSelfDeleteChild(word(2), word(3));
    if (mode == kChildMessageBox) RunMessageBoxChild();
    if (mode == kChildBoxWithoutWindow) RunBoxWithoutWindowChild(word(1));
    // Every known mode's function ends the process, so only an unknown mode reaches exit code 97.
    ExitProcess(97);
}

const bool g_childModeChecked = RunChildModeIfAsked();

// ---- test windows -------------------------------------------------------------------------

int g_countedMessages = 0;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // One global count is shared by every window whose class uses this procedure.
    if (message == TestWindow::CountMessage()) {
        ++g_countedMessages;
        return 0;
    }
    // A timer on a test window destroys the window. The timer is killed first so that it can't
    // fire again.
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// ---- the parent side ----------------------------------------------------------------------

bool CopyTestProgram(const std::string& path) {
    // FALSE lets the copy overwrite an existing file at path.
    return CopyFileA(OwnExePath().c_str(), path.c_str(), FALSE) != 0;
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Start(const std::string& program, const std::string& mode,
                         const std::string& args, bool waitReady, const std::string& workFolder) {
    (void)g_childModeChecked;
    // process_ holds one child only, so a child from an earlier Start is terminated first.
    Stop();
    // The process id and the counter keep names apart across parallel test processes and repeated
    // starts.
    static int counter = 0;
    const std::string eventName = "VellumChildReady_" + IntText(GetCurrentProcessId()) + "_" +
                                  IntText(++counter);
    // The parent keeps this handle until its wait ends, so the named event exists when the child
    // opens it.
    const UniqueHandle ready(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
    if (!ready.Valid()) return false;

    // The quotes keep a program path with spaces as one token.
    std::string commandLine = "\"" + program + "\" " + kChildSwitch + mode + " " + eventName;
    if (!args.empty()) commandLine += " " + args;
    // CreateProcessA may write into the command line, so it gets a writable, terminated copy.
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const bool started =
        CreateProcessA(program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workFolder.empty() ? nullptr : workFolder.c_str(), &startup, &info) != 0;
    if (!started) return false;
    const UniqueHandle thread(info.hThread);
    process_.Reset(info.hProcess);
    pid_ = info.dwProcessId;
    // Without waitReady, success means only that the process was created.
    return !waitReady || WaitPumping(ready.Get(), kReadyTimeoutMs);
}

bool ChildProcess::Running() const {
    return process_.Valid() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitExit(uint32_t ms, uint32_t& exitCode) {
    // Returns false when nothing was started or the child outlives ms, and exitCode is then left
    // untouched.
    if (!process_.Valid() || !WaitPumping(process_.Get(), ms)) return false;
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    exitCode = code;
    return true;
}

void ChildProcess::Stop() {
    if (!process_.Valid()) return;
    // Only a child still running is terminated, with exit code 1. It is given up to 10 s to end
    // before the handle is released.
    if (WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), 10000);
    }
    process_.Reset();
}

bool WaitPumping(HANDLE object, uint32_t ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        // When the budget is spent, one last zero-timeout check still catches an object signalled
        // meanwhile. With ms 0, only this check runs.
        if (elapsed >= ms) return WaitForSingleObject(object, 0) == WAIT_OBJECT_0;
        const DWORD result =
            MsgWaitForMultipleObjects(1, &object, FALSE, ms - elapsed, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) return true;
        // WAIT_OBJECT_0 + 1 means input arrived. The queue is drained and the loop waits for the
        // remaining time, while any other result returns false.
        if (result != WAIT_OBJECT_0 + 1) return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
}

// ---- test windows -------------------------------------------------------------------------

TestWindow::TestWindow(const std::string& caption, bool visible, HWND owner,
                       const std::string& className) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    // Only the first TestWindow of a class name registers it, and later ones reuse the class as
    // registered.
    if (!GetClassInfoA(instance, className.c_str(), &existing)) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = className.c_str();
        RegisterClassA(&windowClass);
    }
    // Shown without activation: Wine spends 2 s destroying an activated window on a display
    // without window manager. The window text is the caption that counts, frame or not.
    window_.Reset(CreateWindowExA(0, className.c_str(), caption.c_str(), WS_POPUP, 20, 20, 160, 90,
                                  owner, nullptr, instance, nullptr));
    // A failed creation leaves Handle() null.
    if (window_.Get() != nullptr && visible) ShowWindow(window_.Get(), SW_SHOWNA);
}

int TestWindow::CountedMessages() {
    return g_countedMessages;
}

UINT TestWindow::CountMessage() {
    // Registered on the first call, this stays the number that TestWindowProc compares against.
    static const UINT message = RegisterWindowMessageA("VellumTestCount");
    return message;
}
