#include "foundation/process_viewer_win32.h"

#include <windows.h>
#include <tlhelp32.h>

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"
#include "foundation/window_info_win32.h"

namespace {

// Executable file name of the process from a fresh snapshot; false when the snapshot holds
// no such process. A fresh snapshot per window sees processes started during enumeration.
bool ExeNameOfProcess(DWORD processId, std::string& name) {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == processId) {
            name = entry.szExeFile;
            return true;
        }
    }
    return false;
}

void Append(std::string& list, const std::string& item) {
    list += item;
    list += '|';
}

// Captions and class names are free text; a "|" in them would put the lists out of step.
std::string ListSafe(const std::string& text) {
    return ReplaceChar(text, '|', '/');
}

BOOL CALLBACK RecordWindow(HWND window, LPARAM context) {
    TProcessData& data = *reinterpret_cast<TProcessData*>(context);
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    std::string exeName;
    // A window whose process has already left the snapshot is skipped: its empty name would
    // otherwise match the empty target name of a plain collection and end it early.
    if (!ExeNameOfProcess(processId, exeName)) return TRUE;

    if (data.CollectAll || !SUB::HasItem(data.ExeNames, exeName, true)) {
        Append(data.ProcessIds, IntText(processId));
        Append(data.ExeNames, exeName);
        Append(data.ClassNames, ListSafe(WindowClassName(window)));
        Append(data.WindowHandles,
               IntText(static_cast<int64_t>(reinterpret_cast<uintptr_t>(window))));
        Append(data.ThreadIds, IntText(threadId));
        Append(data.Captions, ListSafe(WindowCaption(window)));
        Append(data.VisibleFlags, IsWindowVisible(window) ? "1" : "0");
    }
    const bool isTarget =
        exeName == data.TargetName || (data.TargetPid != 0 && processId == data.TargetPid);
    return data.CollectAll || !isTarget;
}

}  // namespace

TProcessData CollectWindowProcesses(bool collectAll, const std::string& targetName,
                                    uint32_t targetPid) {
    TProcessData data;
    data.CollectAll = collectAll;
    data.TargetName = targetName;
    data.TargetPid = targetPid;
    EnumWindows(RecordWindow, reinterpret_cast<LPARAM>(&data));
    return data;
}

std::string RunningProgramsPairs() {
    const TProcessData data = CollectWindowProcesses(false, "", 0);
    return SUB::JoinPairs(data.ExeNames, data.ProcessIds);
}
