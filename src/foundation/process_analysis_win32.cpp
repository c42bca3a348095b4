/*
 * Finds a program's process by executable name, through the window-process list on the NT family
 * or a toolhelp process snapshot elsewhere. It then picks that process's main window with
 * TAnalizer and posts messages to it, terminates the process or waits for it to end. Liveness
 * checks prefer EnumProcesses, loaded at run time, and fall back to the snapshot. TAnalizer is
 * used in a fixed order: Reset, Collect through EnumWindows, Score in place, then MainWindow.
 * Waits pump messages through YieldX between checks.
 */
#include "foundation/process_analysis_win32.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/debug_output_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/path_utils.h"
#include "foundation/process_viewer_win32.h"
#include "foundation/sub_list.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"
#include "foundation/unique_module_win32.h"
#include "foundation/window_info_win32.h"

namespace {

// Texts that never equal a file name, standing in for a name or short name that is missing.
constexpr const char* kNoName = "*X*";
constexpr const char* kNoShortName = "*XX*";

// Used both for the first pause of WaitForProcessEnd and for the pause before each of its checks.
constexpr int64_t kCheckIntervalMs = 1000;

using EnumProcessesProc = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);

// The system's process-id list, through EnumProcesses of the process-status library or its
// kernel32 twin, both looked up at run time. Lists nothing when neither exists.
class ProcessIdList {
public:
    ProcessIdList() : psapi_("psapi.dll"), kernel_("kernel32.dll") {
        enum_ = psapi_.Proc<EnumProcessesProc>("EnumProcesses");
        if (enum_ == nullptr) enum_ = kernel_.Proc<EnumProcessesProc>("K32EnumProcesses");
    }
    bool Available() const { return enum_ != nullptr; }
    // Whether the list holds the id; false when the list cannot be read.
    bool Contains(DWORD processId) const {
        if (enum_ == nullptr) return false;
        // The list is complete only when it did not fill the buffer.
        std::vector<DWORD> ids;
        DWORD returned = 0;
        // The buffer grows by 1024 bytes (256 ids) per try: with 300 processes, 1200 bytes fill
        // the first buffer, and the second one of 2048 bytes returns 1200 and ends the loop.
        for (DWORD bytes = 1024;; bytes += 1024) {
            ids.assign(bytes / sizeof(DWORD), 0);
            if (!enum_(ids.data(), bytes, &returned)) return false;
            if (returned < bytes) break;
        }
        // returned counts bytes, so this keeps only the ids actually written.
        ids.resize(returned / sizeof(DWORD));
        return std::find(ids.begin(), ids.end(), processId) != ids.end();
    }

private:
    // The modules are kept as members alongside enum_, which is looked up in one of them.
    UniqueModule psapi_;
    UniqueModule kernel_;
    EnumProcessesProc enum_ = nullptr;
};

// Fallback for IsProcessIdAlive and the waits when no EnumProcesses exists: a linear scan of a
// fresh process snapshot.
bool SnapshotHasProcessId(DWORD processId) {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry))
        if (entry.th32ProcessID == processId) return true;
    return false;
}

// The system gives every thread with windows a hidden input-method window captioned
// "Default IME"; it is never a program's main window, yet its caption would outscore a
// hidden, uncaptioned main window (or make a program without one seem to have one).
bool IsInputMethodWindow(HWND window) {
    const std::string className = WindowClassName(window);
    return SameTextCI(className, "IME") || SameTextCI(className, "MSCTFIME UI");
}

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM context) {
    TAnalizer& analizer = *reinterpret_cast<TAnalizer*>(context);
    // Returning FALSE ends EnumWindows, so a process with more windows than kCapacity keeps only
    // the first ones.
    if (analizer.Count >= TAnalizer::kCapacity) return FALSE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == analizer.ProcessId && !IsInputMethodWindow(window))
        analizer.Windows[analizer.Count++] = window;
    return TRUE;
}

uint32_t ParsePid(const std::string& text) {
    const int64_t value = ParseInt64(Trim(text), 0);
    // Anything outside 1..UINT32_MAX gives 0, the same result as no process found.
    return value > 0 && value <= UINT32_MAX ? static_cast<uint32_t>(value) : 0;
}

}  // namespace

// ---- TAnalizer ----------------------------------------------------------------------------

void TAnalizer::Reset(uint32_t processId) {
    std::fill(std::begin(Windows), std::end(Windows), nullptr);
    std::fill(std::begin(Scores), std::end(Scores), uint16_t{0});
    Count = 0;
    ProcessId = processId;
}

void TAnalizer::Collect() {
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(this));
}

void TAnalizer::Score() {
    // First pass: each window credits its top owner when that owner is among the collected
    // windows, so an unowned window that owns two others gets 3.
    for (int i = 0; i < Count; ++i) {
        const HWND top = TopOwnerWindow(Windows[i]);
        for (int j = 0; j < Count; ++j)
            if (Windows[j] == top) ++Scores[j];
    }
    for (int i = 0; i < Count; ++i) {
        // Continuing that example: 3*4 = 12, plus 2 for a caption and 1 when visible, gives 15.
        // Even 2001 windows stay within 16 bits (2001*4+3 = 8007).
        uint16_t score = static_cast<uint16_t>(Scores[i] * 4);
        if (!WindowCaption(Windows[i]).empty()) score += 2;
        if (IsWindowVisible(Windows[i])) score += 1;
        Scores[i] = score;
    }
}

HWND TAnalizer::MainWindow() const {
    HWND best = nullptr;
    uint16_t bestScore = 0;
    for (int i = 0; i < Count; ++i) {
        // The strict comparison keeps the earliest of equal scores and never picks a window that
        // scores 0.
        if (Scores[i] > bestScore) {
            bestScore = Scores[i];
            best = Windows[i];
        }
    }
    return best;
}

// ---- finding processes --------------------------------------------------------------------

uint32_t FindWindowOwnerProcessId(const std::string& path, bool preferFirst) {
    const std::string name = FileNameOf(path);
    const std::string shortPath = ShortPathOf(path);
    const std::string shortName = shortPath.empty() ? kNoShortName : FileNameOf(shortPath);

    std::string pairs = RunningProgramsPairs();
    // Reversing the pairs makes the loop return the last-listed process instead of the first.
    if (!preferFirst) pairs = SUB::ReverseItems(pairs);
    const int count = SUB::ItemCount(pairs);
    for (int i = 0; i < count; ++i) {
        const std::string item = SUB::Item(pairs, i);
        const std::string module = TextBefore(item, "=", item);
        // The first match returns even when its pid text does not parse, and then the result is 0.
        if (SameTextTrimmed(module, name) || SameTextTrimmed(module, shortName))
            return ParsePid(TextAfter(item, "="));
    }
    return 0;
}

uint32_t FindSnapshotProcessId(const std::string& path, bool ignoreName, bool preferFirst) {
    const std::string requestedShort = [&] {
        const std::string shortPath = ShortPathOf(Trim(path));
        return shortPath.empty() ? std::string(kNoShortName) : shortPath;
    }();
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) return 0;

    uint32_t found = 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry)) {
        const std::string entryPath = entry.szExeFile;
        const std::string entryName = ignoreName ? std::string(kNoName) : FileNameOf(entryPath);
        const bool matches = SameTextTrimmed(entryPath, path) || SameTextTrimmed(entryName, path) ||
                             SameTextTrimmed(ShortPathOf(entryPath), requestedShort);
        if (!matches) continue;
        found = entry.th32ProcessID;
        // Without preferFirst the loop runs to the end and keeps overwriting found, which leaves
        // the last match.
        if (preferFirst) break;
    }
    return found;
}

uint32_t FindProcessId(const std::string& path, bool ignoreName, bool preferFirst) {
    const std::string bare = Unquote(path);
    return IsWinNT() ? FindWindowOwnerProcessId(bare, preferFirst)
                     : FindSnapshotProcessId(bare, ignoreName, preferFirst);
}

bool IsProcessIdAlive(uint32_t processId) {
    const ProcessIdList list;
    return list.Available() ? list.Contains(processId) : SnapshotHasProcessId(processId);
}

bool IsProcessRunning(const std::string& path) {
    return FindProcessId(path, false, false) != 0;
}

// ---- main window and messages -------------------------------------------------------------

HWND FindMainWindow(const std::string& path, bool ignoreName, bool preferFirst) {
    const uint32_t processId = FindProcessId(path, ignoreName, preferFirst);
    if (processId == 0) return nullptr;
    // About 12 KB: kept off the stack of callers that may be deep in a window procedure.
    auto analizer = std::make_unique<TAnalizer>();
    // These steps must run in this order; Score rewrites Scores in place, so it is called once per
    // collection.
    analizer->Reset(processId);
    analizer->Collect();
    analizer->Score();
    return analizer->MainWindow();
}

bool PostToMainWindow(const std::string& path, bool ignoreName, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    const HWND window = FindMainWindow(path, ignoreName, false);
    if (window == nullptr) return false;
    PostMessageA(window, message, wParam, lParam);
    return true;
}

bool PostCloseToProgram(const std::string& path, bool ignoreName) {
    return PostToMainWindow(path, ignoreName, WM_CLOSE, 15, 255);
}

bool PostQuitToProgram(const std::string& path, bool ignoreName) {
    return PostToMainWindow(path, ignoreName, WM_QUIT, 15, 255);
}

std::string KillProcessLine(uint32_t processId, bool fileExists, const std::string& path) {
    return "PID=" + IntText(processId) + "\t   Exists=" + BoolText(fileExists) + "\t  >" + path +
           "<";
}

bool KillProcess(const std::string& path, bool ignoreName) {
    const uint32_t processId = FindProcessId(path, ignoreName, false);
    // The line is written before the zero check, so a process that was not found is logged as
    // PID=0.
    DebugWrite(KillProcessLine(processId, FileExists(Unquote(path)), path));
    if (processId == 0) return false;
    UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    // The handle is closed when process goes out of scope; TerminateProcess does not wait for the
    // process to end.
    return process.Valid() && TerminateProcess(process.Get(), 0);
}

// ---- waits --------------------------------------------------------------------------------

void WaitForProcessEnd(const std::string& path, uint32_t timeoutMs) {
    const std::string bare = Unquote(path);
    const int64_t start = MilliClock();
    // A check is the last one when the time-out had passed before its wait began.
    auto timedOut = [&] { return timeoutMs != 0 && MilliClock() - start > timeoutMs; };

    // One interval passes before the first lookup, on every system.
    YieldX(0, kCheckIntervalMs);
    if (IsWinNT()) {
        const uint32_t processId = FindProcessId(bare, false, false);
        if (processId == 0) return;
        const ProcessIdList list;
        for (;;) {
            // Example with timeoutMs 2500: checks follow at about 2, 3 and 4 s. The flag taken at
            // 3 s is the first true one, so the check at about 4 s is the last.
            const bool last = timedOut();
            YieldX(0, kCheckIntervalMs);
            const bool alive = list.Available() ? list.Contains(processId)
                                                : SnapshotHasProcessId(processId);
            if (!alive || last) return;
        }
    }
    // The NT branch above always returns, so only other systems reach this loop.
    for (;;) {
        const bool last = timedOut();
        YieldX(0, kCheckIntervalMs);
        if (FindProcessId(bare, false, false) == 0 || last) return;
    }
}

void WaitWhileWindowExists(const std::string& windowClass, const std::string& title) {
    if (windowClass.empty() && title.empty()) return;
    // A null argument makes FindWindowA match any class or any title.
    const char* classArg = windowClass.empty() ? nullptr : windowClass.c_str();
    const char* titleArg = title.empty() ? nullptr : title.c_str();
    while (FindWindowA(classArg, titleArg) != nullptr) ProcessMessages(100);
}
