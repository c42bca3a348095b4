// Test mode: a publisher tries a publication from a local or UNC folder on one day, switched on
// in the registry under "HKEY_CURRENT_USER\Software\Brindle\Vellum\AutoUpdate".
#pragma once
#include "update/agent_state.h"

inline constexpr char kTestModeKey[] = "HKEY_CURRENT_USER\\Software\\Brindle\\Vellum\\AutoUpdate";

// Reads TestMode, TestModeDate and TestModeURL when forced or more than 30 s after the last
// check, keeps the flag and the location in the state, and returns the flag.
bool CheckTestMode(AgentState& state, bool forced);
