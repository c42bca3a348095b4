// Facts about windows and the system that the window and process analysis asks for.
#pragma once
#include <windows.h>

#include <string>

// Follows the owner chain (GW_OWNER) to the top; the window itself when it has no owner.
HWND TopOwnerWindow(HWND window);
// Class name of the window; empty for no window.
std::string WindowClassName(HWND window);
// Window text (at most 1023 characters); empty for no window.
std::string WindowCaption(HWND window);
// Whether the system belongs to the NT family (VER_PLATFORM_WIN32_NT).
bool IsWinNT();
