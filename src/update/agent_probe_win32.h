// The update agent's tick on this machine: the settings file's intervals and the clock, the
// registry's test mode, the question before a probe, and the probe with its cycles.
#pragma once
#include "update/agent_runtime_win32.h"

// One tick of the agent's one-second timer.
void RunAgentTickOnSystem(AgentRuntime& runtime);
