// The web launcher: a launcher whose package lies on a web server (or beside it). It leaves a
// copy of itself as the update agent when asked, finds or fetches the package, checks that it
// is the package it was built for, and runs it.
#pragma once
#include <string>

#include "setup/setup_host_win32.h"

// Writes the launcher's agent copy (AgentCopyBytes) to workFolder\agentFileName, replacing any
// file, with the launcher's modification time.
void WriteSelfAgentCopy(const SetupHost& host, const std::string& workFolder, const std::string& agentFileName);
// Runs the package named packageFileName from source (a base URL, or a folder without its
// trailing "\"): a file there is used as it is, else it is fetched into the temporary folder,
// checked and deleted after the run. Errors are shown in a box, except a cancelled download.
void DownloadAndRunPackage(SetupHost& host, const std::string& workFolder, const std::string& source,
                           const std::string& packageFileName);
// The web launcher's part of the setup start: the agent copy when agentFileName is set, then
// the package beside the launcher (unless it must always be fetched) or from its URL.
void StartWebSetup(SetupHost& host, const std::string& workFolder, const std::string& agentFileName);
