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

// The requests, wm_AgentMsg's first parameter; the second is the request's value. Other
// programs send these numbers, so they never change.
enum AgentRequest : uint32_t {
    kGetVersionOriginal = 4,
    kGetVersionNew = 5,
    kGetActivity = 7,  // an AgentActivity
    kGetProbeSecondsInterval = 8,
    kGetReAskSecondsInterval = 9,
    kGetProbeSecondsLast = 10,
    kGetReAskSecondsLast = 11,
    kSetProbeSecondsInterval = 12,
    kSetReAskSecondsInterval = 13,
    kSetProbeSecondsLast = 14,
    kSetReAskSecondsLast = 15,
    // One request per transient override, in the overrides' order (0: off, 1: on, 255: not set).
    kSetAskBeforeProbe = 20,
    kSetConfirmBeforeDownload = 21,
    kSetConfirmBeforeInstall = 22,
    kSetBackgroundUpdate = 23,
    kSetInformFinish = 24,
    kSetRestartProcess = 25,
    kSetLifeCountdown = 30,    // ticks left before the agent quits
    kPerformUpdateCycle = 31,  // probe at the next tick; 2: asked for by the user
    kJustDownloadInfoFile = 32,
};

// Listener notices: stages of the update cycle, end of the message loop, registration replies.
enum ListenerCode {
    kNoticeFetchDescription = 40,
    kNoticeFetchFile = 41,
    kNoticeRunSetup = 42,
    kNoticeLoopEnded = 43,
    kNoticeMainWindow = 50,
    kNoticeAgentMessage = 51,
};
// The value of a stage notice (40 to 42): 1 when the stage begins, 2 when it ends.
inline constexpr int kNoticeBegins = 1, kNoticeEnds = 2;

// Runs request `type` with `value`; unknown types do nothing. Reads return their value (the low
// 32 bits), everything else returns 0.
uint32_t DispatchAgentMessage(uint32_t type, uint32_t value, AgentState& state, TransientOverrides& overrides,
                              AgentSettings& settings);
