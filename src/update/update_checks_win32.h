// The checks of a fetched update description on the system: the size of the offered file where
// it lies, and the ordered checks with their debug and run-log lines (GetOkToPerformAU).
#pragma once
#include <cstdint>
#include <string>

#include "update/agent_fetch_win32.h"

// The offered file (the setup, or the information file of an information publication) has the
// announced size within 100 bytes: looked up as a file at location + "\" + name, else (not in
// test mode, connected) asked over HTTP; -1 when neither answers.
bool UpdateSizeCheck(AgentFetchContext& context, std::string location, const std::string& setupName,
                     const std::string& informationName);

// The ordered checks; state (0..6) and reason are set, true when all passed.
bool GetOkToPerformAU(AgentFetchContext& context, bool fetched, int64_t now, int& state, std::string& reason);
