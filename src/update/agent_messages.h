// Requests that other programs send to a running agent (the message wm_AgentMsg).
#pragma once
#include <cstdint>

#include "settings/agent_settings.h"
#include "settings/transient_overrides.h"
#include "update/agent_state.h"

constexpr unsigned kWmUser = 0x0400;
constexpr unsigned wm_ShutDown = kWmUser + 99;
constexpr unsigned wm_LocalMsg = kWmUser + 100;
constexpr unsigned wm_AgentMsg = kWmUser + 101;

// Listener notices: stages of the update cycle, end of the message loop, registration replies.
enum ListenerCode {
    kNoticeFetchDescription = 40,
    kNoticeFetchFile = 41,
    kNoticeRunSetup = 42,
    kNoticeLoopEnded = 43,
    kNoticeMainWindow = 50,
    kNoticeAgentMessage = 51,
};

// Runs request `type` with `value`; unknown types do nothing. Reads return their value (the low
// 32 bits), everything else returns 0.
uint32_t DispatchAgentMessage(uint32_t type, uint32_t value, AgentState& state, TransientOverrides& overrides,
                              AgentSettings& settings);
