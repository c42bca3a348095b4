/*
 * Connects the switch parsing of command_line.h to this process. Each query reads the live command
 * line and the launcher's own path again, strips the program name, then parses what is left.
 */
#include "foundation/command_line_win32.h"

#include <windows.h>

#include "foundation/command_line.h"
#include "foundation/module_path_win32.h"

std::string RawCommandLine() {
    const char* line = GetCommandLineA();
    // A null pointer would be undefined behaviour for the std::string constructor, so it becomes
    // an empty line.
    return line != nullptr ? line : "";
}

std::string CommandLineParams() {
    return CommandLineParamsOf(RawCommandLine(), OwnExePath());
}

std::string GetSwitch(const std::string& name, const std::string& def) {
    return SwitchValue(CommandLineParams(), name, def);
}

int64_t GetSwitchInt(const std::string& name, int64_t def) {
    return SwitchInt(CommandLineParams(), name, def);
}

bool HasSwitch(const std::string& word) {
    return HasSwitchWord(CommandLineParams(), word);
}
