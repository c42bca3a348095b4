// notice_listener.exe [TIMEOUT_S]: a window that an update agent can be told to report to. Prints
// "listen HANDLE:MESSAGE" (the value of the agent's /WM_MSG= switch), then one line per notice:
// "notice MS CODE VALUE" with the milliseconds since the start. Ends when the agent's loop has
// ended (notice 43) or after TIMEOUT_S seconds (300).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr WPARAM kLoopEnded = 43;
UINT noticeMessage = 0;
DWORD started = 0;

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == noticeMessage && noticeMessage != 0) {
        std::printf("notice %lu %lu %ld\n", static_cast<unsigned long>(GetTickCount() - started),
                    static_cast<unsigned long>(wParam), static_cast<long>(lParam));
        std::fflush(stdout);
        if (wParam == kLoopEnded) PostQuitMessage(0);
        return 0;
    }
    if (message == WM_TIMER) PostQuitMessage(1);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    const UINT timeoutSeconds = argc > 1 ? static_cast<UINT>(std::atoi(argv[1])) : 300;
    started = GetTickCount();
    noticeMessage = RegisterWindowMessageA("VellumNoticeListener");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ListenerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumNoticeListener";
    if (!RegisterClassA(&windowClass)) return 1;
    // A hidden top-level window: the agent posts to it from another process.
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window) return 1;
    SetTimer(window, 1, timeoutSeconds * 1000, nullptr);
    std::printf("listen %lu:%u\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)), noticeMessage);
    std::fflush(stdout);
    MSG message;
    int code = 0;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    code = static_cast<int>(message.wParam);
    DestroyWindow(window);
    return code;
}
