// The setup run: extract the package into a work folder, start the installer engine with the
// agreed command line, wait for it, take over its exit code and clean up.
#pragma once
#include <windows.h>

#include <string>

#include "setup/setup_host_win32.h"

// True when the engine signalled that the setup completed.
bool RunPackage(SetupHost& host, std::string workFolder, const std::string& packagePath, const std::string& agentFileName,
                const std::string& arguments, bool foreground);
// Waits, pumping messages, until the process has ended.
void WaitForEngineExit(HANDLE process);
