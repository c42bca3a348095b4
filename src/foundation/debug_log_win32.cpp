/*
 * Keeps the run-log switch and indent for the process. LogLine stamps each message with the local
 * time and the thread id, and appends it to a file named after the launcher. Nothing is written
 * until SetRunLogSwitch(true) is called.
 */
#include "foundation/debug_log_win32.h"

#include <windows.h>

#include "foundation/date_time_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/debug_text.h"
#include "foundation/file_io_win32.h"
#include "foundation/module_path_win32.h"

namespace {

bool g_runLogSwitch = false;

std::string& Indent() {
    // Function-local static, so the default indent exists before any static object of another file
    // can log.
    static std::string indent = "   ";
    return indent;
}

}  // namespace

void SetRunLogSwitch(bool on) {
    g_runLogSwitch = on;
}

bool RunLogSwitch() {
    return g_runLogSwitch;
}

void SetLogIndent(const std::string& indent) {
    Indent() = indent;
}

std::string LogFilePath() {
    // Computed on the first call only; a later change of the executable's path does not move the
    // log.
    static const std::string path = RunLogPathFor(OwnExePath());
    return path;
}

void LogLine(const std::string& message) {
    if (!g_runLogSwitch)
        return;
    // A line that cannot be appended is lost: the run log never disturbs the run.
    AppendToFile(LogFilePath(), RunLogLineText(LogStampNow(), GetCurrentThreadId(), Indent(), message), 0);
}
