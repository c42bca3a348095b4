/*
 * Starts a command line as a detached process and reports only whether creation succeeded.
 */
#include "foundation/process_start_win32.h"

#include <windows.h>

#include <vector>

#include "foundation/unique_handle_win32.h"

bool StartProcess(const std::string& commandLine, int showCommand) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    // CreateProcessA may write into its command line, so it gets a writable, null-terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // Both handles are closed on return; the new process is never waited for.
    UniqueHandle process(info.hProcess), thread(info.hThread);
    return true;
}
