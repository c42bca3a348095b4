// Starting another program that then runs on its own.
#pragma once
#include <string>

// Starts a command line as a new process with the given show command (SW_HIDE, ...); the
// process runs on its own. False when it could not be started.
bool StartProcess(const std::string& commandLine, int showCommand);
