// The launcher's setup run: what its main window's first timer tick starts.
#pragma once
#include <windows.h>

// Runs once, on the main window's first timer tick, and ends the window's loop.
void StartSetup(HWND window);
