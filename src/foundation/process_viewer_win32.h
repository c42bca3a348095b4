// The window-process list: which executables own the top-level windows, in the order in
// which the system enumerates the windows.
#pragma once
#include <cstdint>
#include <string>

// One collection. The seven lists are self-delimited ("|"), start as "|" and grow in step by
// one item per recorded window.
struct TProcessData {
    bool CollectAll = false;   // record every window, not only the first per executable
    std::string TargetName;    // stop at a window of the executable with exactly this name
    uint32_t TargetPid = 0;    // stop at a window of this process
    std::string ProcessIds = "|";     // owning process id, decimal
    std::string ExeNames = "|";       // executable file name as the process snapshot reports it
    std::string ClassNames = "|";     // window class name ("|" in it written as "/")
    std::string WindowHandles = "|";  // window handle, decimal
    std::string ThreadIds = "|";      // id of the thread that created the window, decimal
    std::string Captions = "|";       // window text ("|" in it written as "/")
    std::string VisibleFlags = "|";   // "1" visible, "0" hidden
};

// Enumerates the top-level windows and records them: every window with collectAll, else the
// first window of each executable (names compared without regard to case or surrounding
// blanks). Without collectAll the enumeration stops after the window whose executable name
// equals targetName exactly or whose process id equals targetPid (0 matches none).
// Windows whose process is not in the process snapshot (a process that has just ended) are
// left out.
TProcessData CollectWindowProcesses(bool collectAll, const std::string& targetName,
                                    uint32_t targetPid);

// "|name=pid|...|": one entry per executable that owns a top-level window, in enumeration
// order; the empty text when there is none.
std::string RunningProgramsPairs();
