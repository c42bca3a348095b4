// The update agent's tick, run once a second by its hidden main window: the guard, the request
// to fetch only the description, the counting, the probe decision, the question before a probe
// and the probe. What touches the system or the settings file is the host's.
#pragma once
#include <cstdint>

#include "update/agent_state.h"
#include "update/probe_rules.h"

// The probe decision's inputs from the settings file and the clock (seconds).
struct ProbeTimes {
    int64_t Interval = 0;  // ProbeSecondsInterval
    int64_t Last = 0;      // ProbeSecondsLast
    int64_t Now = 0;
};

class AgentProbeHost : public AgentTickHost {
public:
    // A debug-output line without the process id.
    virtual void DebugLine(const std::string& text) = 0;
    // Fetches the update description only; true when it was fetched.
    virtual bool JustDownloadInfoFile() = 0;
    // The test-mode flag (the registry read when forced or due).
    virtual bool CheckTestMode(bool forced) = 0;
    virtual ProbeTimes CurrentProbeTimes() = 0;
    // Transient override 0: ask the user before every probe.
    virtual bool AskBeforeProbe() = 0;
    // The question before a probe; false when the user said No.
    virtual bool ConfirmProbe() = 0;
    // Fetches the description, runs the checks and the cycle (PerformShot).
    virtual void PerformShot() = 0;
};

// One tick; a tick that finds another one running (inside its boxes and waits) does nothing.
void RunAgentTick(AgentState& state, AgentProbeHost& host);
