// The update agent's process-wide state, touched only by the main window's thread.
#pragma once
#include <cstdint>
#include <string>

enum AgentActivity { kAgentIdle = 0, kAgentFetchingDescription = 1, kAgentDownloading = 2, kAgentRunningSetup = 3 };

struct AgentState {
    int64_t AutoUpdateTimerCount = -3;  // a probe decision is made from the tick on which it reaches 1
    int CycleMode = 0;                  // 2: user-requested check pending, 1: running, 0: none
    bool ForcedCycle = false;           // the next probe decision is "probe now"
    bool AutomaticProbing = true;       // false after a probe-once
    bool JustDownloadInfoFile = false;  // the next tick only fetches the update description
    int64_t LifeCountdown = -1;         // ticks left before the agent quits; negative: no limit
    int Activity = kAgentIdle;
    bool TickGuard = false;             // set while a tick runs
    bool TestMode = false;              // the result of the last test-mode check
    std::string TestLocation;           // TestModeURL of the last test-mode check
    uint32_t LastTestModeRead = 0;      // system tick count (ms) of the last test-mode check
};

// The agent state of this process (see foundation/process_wide_values.h).
AgentState& ProcessAgentState();

// What a tick needs from the window it runs in.
class AgentTickHost {
public:
    virtual ~AgentTickHost() = default;
    virtual void PostQuit() = 0;
    virtual void Trace(const std::string& text) = 0;  // a debug-output line with the process id
    // The message-box font from the settings file's [MsgBox] values.
    virtual void SetBoxFontFromSettings() = 0;
};

// One agent tick as far as it goes without a probe: the box font, the life countdown and the
// tick count. Returns true when the count has reached a probe decision (count >= 1).
bool RunAgentTickCounting(AgentState& state, AgentTickHost& host);
