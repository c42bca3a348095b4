/*
 * Small window and system queries: the top of a window's owner chain, its class name and caption
 * as std::string, and an NT check computed once.
 */
#include "foundation/window_info_win32.h"

#include <vector>

HWND TopOwnerWindow(HWND window) {
    // Owner chains are short; the limit only guards against a chain that changes under us.
    for (int depth = 0; window != nullptr && depth < 10000; ++depth) {
        // Stops at the first window without an owner; a null window comes back as it is.
        HWND owner = GetWindow(window, GW_OWNER);
        if (owner == nullptr) break;
        window = owner;
    }
    return window;
}

std::string WindowClassName(HWND window) {
    if (window == nullptr) return "";
    std::vector<char> buffer(10241, '\0');
    // GetClassNameA returns the copied length without the terminator, or 0 on failure, which gives
    // the empty text.
    const int length = GetClassNameA(window, buffer.data(), static_cast<int>(buffer.size()));
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : "";
}

std::string WindowCaption(HWND window) {
    if (window == nullptr) return "";
    char buffer[1024];
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "";
}

bool IsWinNT() {
    // Computed on the first call and kept; a failing GetVersionExA counts as not NT.
    static const bool nt = [] {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }();
    return nt;
}
