// Switches of the process's own command line (see command_line.h for the grammar).
#pragma once
#include <cstdint>
#include <string>

// The command line exactly as the process received it.
std::string RawCommandLine();
// The command line without the program's own name.
std::string CommandLineParams();
std::string GetSwitch(const std::string& name, const std::string& def);
int64_t GetSwitchInt(const std::string& name, int64_t def);
bool HasSwitch(const std::string& word);
