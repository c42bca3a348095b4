#include "update/agent_tick.h"

#include "foundation/text_utils.h"

namespace {

void Tick(AgentState& state, AgentProbeHost& host) {
    if (state.JustDownloadInfoFile) {
        host.DebugLine("-------------- JustDownloadInfoFile ---------------");
        state.JustDownloadInfoFile = false;
        host.JustDownloadInfoFile();
        return;
    }
    if (!RunAgentTickCounting(state, host)) return;
    const bool testMode = host.CheckTestMode(false);
    const ProbeTimes times = host.CurrentProbeTimes();
    ShotTimeStatus status = ProbeDecision(state, times.Interval, times.Last, times.Now, testMode);
    host.Trace(" ShotTimeStatus=" + IntText(status));
    if (status == kShotOnce) state.AutomaticProbing = false;
    if (status >= kShot && (state.CycleMode == 1 || host.AskBeforeProbe()) && !host.ConfirmProbe()) status = kNoShot;
    if (status >= kShot) host.PerformShot();
    // A requested check ends with this tick, also when the user declined it: left running, it
    // would make every later automatic probe count as one the user asked for.
    if (state.CycleMode == 1) state.CycleMode = 0;
}

}  // namespace

void RunAgentTick(AgentState& state, AgentProbeHost& host) {
    if (state.TickGuard) return;
    state.TickGuard = true;
    Tick(state, host);
    state.Activity = kAgentIdle;
    state.TickGuard = false;
}
