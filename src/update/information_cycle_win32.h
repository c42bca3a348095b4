// The information cycle on this machine: the information file fetched into the agent folder and
// its message shown in the information dialog, owned by the agent's window.
#pragma once
#include "update/agent_runtime_win32.h"

// PerformAutoInform on the system; true when the information was shown.
bool PerformAutoInformOnSystem(AgentRuntime& runtime);
