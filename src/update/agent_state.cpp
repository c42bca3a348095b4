#include "update/agent_state.h"

#include "foundation/text_utils.h"

AgentState& ProcessAgentState() {
    static AgentState state;
    return state;
}

bool RunAgentTickCounting(AgentState& state, AgentTickHost& host) {
    // The engine may rewrite the settings file between ticks, so the font is read every time.
    host.SetBoxFontFromSettings();
    state.Activity = kAgentIdle;
    if (state.CycleMode == 2) state.CycleMode = 1;
    if (state.CycleMode == 1) state.AutoUpdateTimerCount = 0;
    if (state.LifeCountdown == 0) host.PostQuit();
    if (state.LifeCountdown >= 0) --state.LifeCountdown;
    ++state.AutoUpdateTimerCount;
    host.Trace(" AutoUpdateTimerCount=" + IntText(state.AutoUpdateTimerCount));
    return state.AutoUpdateTimerCount >= 1;
}
