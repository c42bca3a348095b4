// Where the running program lives: the full path of its executable.
#pragma once
#include <string>

// Full path of the running executable.
std::string OwnExePath();
