/*
 * Reads the test-mode values from the registry when forced or after the pause, and keeps the flag
 * and location in the agent state.
 */
#include "update/test_mode_win32.h"

#include <windows.h>

#include "foundation/date_time_win32.h"
#include "foundation/registry_win32.h"
#include "update/probe_rules.h"

bool CheckTestMode(AgentState& state, bool forced) {
    const uint32_t now = GetTickCount();
    if (TestModeReadDue(forced, now, state.LastTestModeRead)) {
        state.TestMode = TestModeHolds(ReadRegistryString(kTestModeKey, "TestMode", "0"),
                                       ReadRegistryString(kTestModeKey, "TestModeDate", ""), LocalTimeNow());
        state.TestLocation = ReadRegistryString(kTestModeKey, "TestModeURL", "");
    }
    // Stamped on every call, read or not, so the 30 s pause counts from the latest call.
    state.LastTestModeRead = now;
    return state.TestMode;
}
