// The system's standard folders and the launcher's own folder, with or without the
// trailing "\" as the caller asks.
#pragma once
#include <string>

// Folder of the running executable.
std::string OwnFolder(bool separator);
// The temporary folder (GetTempPathA).
std::string TempFolder(bool separator);
// The Windows folder (GetWindowsDirectoryA).
std::string WindowsFolder(bool separator);
// The system folder (GetSystemDirectoryA).
std::string SystemFolder(bool separator);
// Short (8.3) form of an existing path; empty when the system has none for it.
std::string ShortPathOf(const std::string& path);
