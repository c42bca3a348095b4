/*
 * Keeps the launcher's run state in one instance created on first use, and posts notices to the
 * listener window.
 */
#include "launcher/launcher_state_win32.h"

LauncherState& Launcher() {
    static LauncherState state;
    return state;
}

void NotifyListener(WPARAM code, LPARAM value) {
    const LauncherState& launcher = Launcher();
    // Both the window and the message must be set; PostMessageA queues the message without
    // waiting.
    if (launcher.ListenerWindow && launcher.ListenerMessage)
        PostMessageA(launcher.ListenerWindow, launcher.ListenerMessage, code, value);
}
