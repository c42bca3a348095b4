// The launcher's one top-level window: hidden message sink of the agent, progress window of
// a setup run. Its one-second timer starts the work.
#pragma once
#include <windows.h>

// The main window's one timer: the setup's start, or the agent's tick.
inline constexpr UINT_PTR kMainTimerId = 1;

// Registers the class, creates the window, runs the message loop until it ends, tears down.
void RunMainWindow();
// First close request: only asks running transfers to stop. Returns whether the abort flag was
// already set, in which case the window may be destroyed.
bool CloseMainWindow();
// Ends the run: abort flag, work folder removed, quit message posted, quit flag set.
void DestroyMainWindow();
