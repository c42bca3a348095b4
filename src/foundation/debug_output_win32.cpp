#include "foundation/debug_output_win32.h"

#include <windows.h>

#include "foundation/text_utils.h"

void DebugWrite(const std::string& text) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
    std::string line = text + "\r\n";
    DWORD written = 0;
    WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void TraceLine(const std::string& text) {
    DebugWrite(IntText(static_cast<int64_t>(GetCurrentProcessId())) + text);
}
