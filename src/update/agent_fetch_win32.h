// The agent's fetch of one file (DownloadFileAU): the update description into memory and its
// file, a new setup or an information file into the agent folder, from a local or UNC folder
// or over HTTP, checked before it is used.
#pragma once
#include <windows.h>

#include <string>

#include "settings/agent_settings.h"
#include "update/agent_state.h"
#include "update/fetched_identity.h"

class TGFileInfo;

// What a fetch needs from the running agent.
struct AgentFetchContext {
    AgentState& State;              // test mode and its location, the cycle mode
    AgentSettings& Settings;        // texts, [MsgBox] values, the confirmation switch
    const TGFileInfo& OwnPackage;   // the identity the fetched file must carry
    HWND MainWindow = nullptr;      // shown while a confirmed setup download runs
};

// Fetches location + name (its file-name part) of the kind; true when fetched and accepted.
// errorText receives the transfer's error (empty when nothing could be tried), or says that the
// name is no plain file name (a device, "..", empty), which is refused before anything is done. A setup or
// information file of another product is deleted and reported in a box; a description that is
// an error page or empty is not stored.
bool DownloadFileAU(AgentFetchContext& context, std::string location, const std::string& name, int kind,
                    std::string& errorText);
