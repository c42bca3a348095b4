// Window and process analysis: is a program running, what is its process id and its main
// window, and how to ask it to close or quit, end it by force, or wait for its end.
// Programs are named by their executable path. On the NT family only the file name counts
// and a program is found only while it owns a top-level window; other systems search the
// process snapshot by path, file name and short path.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Picks the main window among a process's top-level windows. A window scores 1 for itself
// (when unowned) and 1 for every collected window that it owns directly or indirectly; the
// score is then multiplied by 4, plus 2 for a non-empty caption and 1 when visible.
class TAnalizer {
public:
    static constexpr int kCapacity = 2001;

    HWND Windows[kCapacity];
    uint16_t Scores[kCapacity];
    int Count = 0;
    uint32_t ProcessId = 0;

    TAnalizer() { Reset(0); }
    // Clears both arrays and sets the process whose windows are collected.
    void Reset(uint32_t processId);
    // Appends the top-level windows of the process, in enumeration order (at most kCapacity),
    // leaving out the system's input-method windows (classes "IME" and "MSCTFIME UI").
    void Collect();
    // Scores the collected windows.
    void Score();
    // The first window with the highest score above 0; nullptr when every score is 0.
    HWND MainWindow() const;
};

// Process id of a running process of the executable; 0 when none. On the NT family the
// last-listed window-owning process with that file name (or short file name) is taken, or
// the first-listed one with preferFirst. Elsewhere the last (or first) snapshot entry whose
// path, file name (ignored with ignoreName) or short path matches. Enclosing double quotes
// of the path are removed.
uint32_t FindProcessId(const std::string& path, bool ignoreName, bool preferFirst);
// The two ways of FindProcessId, whatever the system: by the window-owning processes, and by
// the process snapshot.
uint32_t FindWindowOwnerProcessId(const std::string& path, bool preferFirst);
uint32_t FindSnapshotProcessId(const std::string& path, bool ignoreName, bool preferFirst);
// Whether the system's process-id list holds the id (the snapshot when the list is missing).
bool IsProcessIdAlive(uint32_t processId);
// FindProcessId (without ignoreName and preferFirst) is not 0.
bool IsProcessRunning(const std::string& path);
// The main window of the program's process; nullptr when there is no process or no window.
HWND FindMainWindow(const std::string& path, bool ignoreName, bool preferFirst);
// Posts the message to the program's main window; true when a window was found.
bool PostToMainWindow(const std::string& path, bool ignoreName, UINT message, WPARAM wParam,
                      LPARAM lParam);
// WM_CLOSE with parameters 15 and 255.
bool PostCloseToProgram(const std::string& path, bool ignoreName);
// WM_QUIT with parameters 15 and 255.
bool PostQuitToProgram(const std::string& path, bool ignoreName);
// The debug line of KillProcess: "PID=<id>\t   Exists=<TRUE|FALSE>\t  ><path><".
std::string KillProcessLine(uint32_t processId, bool fileExists, const std::string& path);
// Writes KillProcessLine to the debug output and, when the process was found, terminates it
// with exit code 0; true when that succeeded.
bool KillProcess(const std::string& path, bool ignoreName);
// Waits, pumping messages in steps of 1 s, until the program has ended or more than
// timeoutMs (0: no limit) have passed since the call before a check. On the NT family the
// process id is looked up once after 1 s (returning when there is none) and then checked
// once a second; elsewhere the program is looked up by path once a second from 2 s on.
void WaitForProcessEnd(const std::string& path, uint32_t timeoutMs);
// While a top-level window of that class and title exists: pump messages, sleep 100 ms.
// An empty class or title matches any; with both empty it returns at once.
void WaitWhileWindowExists(const std::string& windowClass, const std::string& title);
