/*
 * Runs the launcher's one top-level window and its message loop, which serves two roles chosen by
 * the package's agent flag. While the flag is set, each one-second timer tick runs one
 * update-agent tick; without it, the first tick starts the setup. RunMainWindow registers the
 * class and creates the window hidden. It then pumps messages until GetMessageA ends or
 * DestroyMainWindow sets the quit flag, and afterwards stops transfers and sends the listener its
 * loop-ended notice. Closing takes two requests: the first close only raises the transfer abort
 * flag, and only a later one lets the window be destroyed.
 */
#include "launcher/main_window_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "foundation/command_line_win32.h"
#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/unique_window_win32.h"
#include "launcher/launcher_state_win32.h"
#include "launcher/setup_start_win32.h"
#include "package/work_folder_win32.h"
#include "settings/ini_store_win32.h"
#include "transfer/download_abort.h"
#include "transfer/wininet_api_win32.h"
#include "ui/progress_window_win32.h"
#include "ui/rich_message_box_win32.h"
#include "update/agent_messages.h"
#include "update/agent_probe_win32.h"
#include "update/agent_state.h"

namespace {

constexpr UINT kTimerPeriodMs = 1000;
constexpr int kWindowWidth = 492;
constexpr int kWindowHeight = 110;
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// One agent tick: what runs every second in the agent's work copy.
void AgentTick() {
    // The runtime is rebuilt on every tick around the process-wide agent state, so nothing carries
    // over between ticks except through ProcessAgentState(). Its callback passes each agent notice
    // to NotifyListener.
    LauncherSetupHost program;
    AgentRuntime runtime{ProcessAgentState(), program,
                         [](int code, int value) { NotifyListener(code, value); }};
    RunAgentTickOnSystem(runtime);
}

// Settings are read anew from the ini store for every request, using the agent files of the
// launcher's own folder and package. Type and value are narrowed to 32 bits, and the dispatcher's
// answer becomes the message's result.
LRESULT AnswerAgentRequest(WPARAM type, LPARAM value) {
    LauncherState& launcher = Launcher();
    WinIniStore store;
    AgentSettings settings(store, AgentFilesFor(launcher.OwnFolder, launcher.OwnPackage));
    return DispatchAgentMessage(static_cast<uint32_t>(type), static_cast<uint32_t>(value), ProcessAgentState(),
                                ProcessOverrides(), settings);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The controls are made with the package's language charset before the timer is set, so
        // the first tick already has a progress window to write to.
        LauncherControls() = CreateProgressControls(window, Launcher().OwnPackage.GetLanguageCharset());
        InitialiseStatusFont();
        SetTimer(window, kMainTimerId, kTimerPeriodMs, nullptr);
        break;
    case WM_PAINT:
        PaintProgressWindow(window);
        return 0;
    case WM_TIMER:
        // Without the agent flag, StartSetup kills this timer itself, so the setup starts only
        // once; the agent keeps ticking every second.
        if (Launcher().AgentFlag()) AgentTick();
        else StartSetup(window);
        break;
    case WM_CLOSE:
        // Returning 0 skips DefWindowProcA, which would destroy the window; the first close only
        // raises the abort flag.
        if (!CloseMainWindow()) return 0;
        break;
    case WM_DESTROY:
        DebugWrite("- wm_Destroy -");
        DestroyMainWindow();
        break;
    case WM_QUIT:
        DebugWrite("- wm_Quit -");
        DestroyMainWindow();
        break;
    case wm_ShutDown:
        // The value that the agent file's /STOP= switch sends becomes the work copy's remaining
        // life countdown.
        ProcessAgentState().LifeCountdown = static_cast<int32_t>(wParam);
        break;
    case wm_LocalMsg:
        // Sent for /WM_MSG=: the listener's window and message are stored first, so both notices
        // that follow already go to the new listener.
        Launcher().ListenerWindow = reinterpret_cast<HWND>(wParam);
        Launcher().ListenerMessage = static_cast<UINT>(lParam);
        NotifyListener(kNoticeMainWindow, reinterpret_cast<LPARAM>(window));
        NotifyListener(kNoticeAgentMessage, wm_AgentMsg);
        break;
    case wm_AgentMsg:
        return AnswerAgentRequest(wParam, lParam);
    default:
        // Returning 1 to the registered AutoPlay-cancel message stops AutoPlay while a next disk
        // is inserted. The zero test keeps an unregistered value from matching message 0.
        if (message != 0 && message == AutoPlayCancelMessage()) return 1;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The main window class, registered for the life of the loop.
WNDCLASSA MainWindowClass(HINSTANCE instance, const std::string& name) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconA(instance, "MainIcon");
    windowClass.lpszClassName = name.c_str();
    return windowClass;
}

}  // namespace

void RunMainWindow() {
    LauncherState& launcher = Launcher();
    // /SleepX= comes from the agent file's /DELAY= and is stored negated; for example, /SleepX=30
    // gives a timer count of -30. A missing switch (-1) leaves the count as it was.
    int64_t sleep = GetSwitchInt("/SleepX=", -1);
    if (sleep >= 0) ProcessAgentState().AutoUpdateTimerCount = -sleep;

    InitCommonControls();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const UniqueWindowClass windowClass(MainWindowClass(instance, launcher.WindowClass));
    int left = 0, top = 0;
    CenterInWorkArea(kWindowWidth, kWindowHeight, left, top);
    std::string caption = launcher.OwnPackage.LanguageTextOrDefault("s0");
    launcher.MainWindow = CreateWindowExA(0, launcher.WindowClass.c_str(), caption.c_str(), kWindowStyle, left, top,
                                          kWindowWidth, kWindowHeight, nullptr, nullptr, instance, nullptr);
    const TGFileInfo& package = launcher.OwnPackage;
    // The message-box font is set even when window creation failed, so later error boxes still use
    // the package's language font and charset.
    SetMessageBoxFont(package.GetLanguageFontName(), package.GetLanguageFontSize(), package.GetLanguageCharset());
    if (launcher.MainWindow) {
        // The window starts hidden; RunPackage shows it only for a foreground run.
        ShowWindow(launcher.MainWindow, SW_HIDE);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            // The quit flag ends the loop right after the dispatch that set it, without waiting
            // for the queued WM_QUIT.
            if (launcher.QuitFlag) break;
        }
    }
    if (launcher.MainWindow) KillTimer(launcher.MainWindow, kMainTimerId);
    ReleaseStatusFont();
    // Transfers are told to stop before the HTTP library is unloaded, and the listener hears of
    // the loop's end last.
    HTTP_SetAbort(true);
    HTTP_UnloadLibrary();
    NotifyListener(kNoticeLoopEnded, 0);
}

bool CloseMainWindow() {
    LogLine(".. CloseMainWindow() - Start");
    // Example: the first close finds the flag clear, sets it and returns false, so the window
    // stays. A second close finds it set and returns true, letting DefWindowProcA destroy the
    // window. If the abort was already raised elsewhere, the first close destroys the window at
    // once.
    bool alreadyRequested = HTTP_IsAborted();
    if (!alreadyRequested) HTTP_SetAbort(true);
    LogLine(".. CloseMainWindow() - End");
    return alreadyRequested;
}

void DestroyMainWindow() {
    LogLine(".. DestroyMainWindow() - Start");
    // The abort flag is raised before the work folder is deleted, so running transfers are asked
    // to stop before their files go.
    HTTP_SetAbort(true);
    // Only a folder this process made is ours to remove; making one just to delete it could
    // take another run's files with it.
    if (WorkFolderMade()) DeleteFolderTree(WorkFolder(), true);
    // Either the posted WM_QUIT or QuitFlag ends the loop in RunMainWindow. RunPackage also reads
    // the flag and skips the engine after the user has closed the window.
    PostQuitMessage(0);
    Launcher().QuitFlag = true;
    LogLine(".. DestroyMainWindow() - End");
}
