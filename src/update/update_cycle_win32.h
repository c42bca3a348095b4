// The update cycle and the agent's restart on this machine: the boxes, the fetch of the new
// setup, the product's program shut down and started again, the setup run as this agent.
#pragma once
#include "update/agent_runtime_win32.h"

// The cycle (PerformAutoUpdate on the system); true when the new setup ran to completion.
bool PerformAutoUpdateOnSystem(AgentRuntime& runtime);

// After a successful update (the setup may have replaced the agent's file): starts the agent
// file anew and ends this agent; nothing when the agent's life is limited.
void ReStartAutoUpdateExe(AgentRuntime& runtime);

// The command that starts the agent file after an update: its path quoted, then the switches
// that make it wait for this copy to end and keep the overrides.
std::string RestartAgentCommand(const std::string& agentPath, const std::string& overrides);
