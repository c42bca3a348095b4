/*
 * Carries out one request from another program. Reads return a settings or state value cut to 32
 * bits. Writes store the message value into the settings, the transient overrides or the agent
 * state. Cycle and description-only requests just set flags, and the next tick acts on them.
 */
#include "update/agent_messages.h"

#include <algorithm>

// The override requests follow the overrides' order.
static_assert(kAskBeforeProbe == 0 && kSetRestartProcess - kSetAskBeforeProbe == kRestartProcess);

uint32_t DispatchAgentMessage(uint32_t type, uint32_t value, AgentState& state, TransientOverrides& overrides,
                              AgentSettings& settings) {
    // Truncation keeps the low 32 bits, so an interval of -1 goes back as 0xFFFFFFFF, which the
    // sender can read as signed.
    auto low32 = [](int64_t number) { return static_cast<uint32_t>(number); };
    // Values arrive as 32-bit message parameters. Intervals keep their sign (-1: never probe);
    // times are seconds since 1899, beyond 2^31 today, so they are taken as unsigned.
    int64_t signedValue = static_cast<int32_t>(value);
    int64_t unsignedValue = value;
    switch (type) {
    case kGetVersionOriginal: return low32(settings.VersionOriginal());
    case kGetVersionNew: return low32(settings.VersionNew());
    case kGetActivity: return low32(state.Activity);
    case kGetProbeSecondsInterval: return low32(settings.ProbeSecondsInterval());
    case kGetReAskSecondsInterval: return low32(settings.ReAskSecondsInterval());
    case kGetProbeSecondsLast: return low32(settings.ProbeSecondsLast());
    case kGetReAskSecondsLast: return low32(settings.ReAskSecondsLast());
    case kSetProbeSecondsInterval: settings.SetProbeSecondsInterval(signedValue); break;
    case kSetReAskSecondsInterval: settings.SetReAskSecondsInterval(signedValue); break;
    case kSetProbeSecondsLast: settings.SetProbeSecondsLast(unsignedValue); break;
    case kSetReAskSecondsLast: settings.SetReAskSecondsLast(unsignedValue); break;
    case kSetAskBeforeProbe: case kSetConfirmBeforeDownload: case kSetConfirmBeforeInstall:
    case kSetBackgroundUpdate: case kSetInformFinish: case kSetRestartProcess:
        // The request number minus kSetAskBeforeProbe gives the override index, for example
        // kSetInformFinish 24 - 20 = 4; only the value's low byte is kept.
        overrides.Set(static_cast<int>(type - kSetAskBeforeProbe), static_cast<uint8_t>(value & 0xFF));
        break;
    case kSetLifeCountdown: state.LifeCountdown = signedValue; break;
    case kPerformUpdateCycle:
        state.ForcedCycle = true;
        // Raising the count to at least 1 makes the next tick reach a probe decision even while
        // the count is still climbing from its negative start.
        state.AutoUpdateTimerCount = std::max<int64_t>(state.AutoUpdateTimerCount, 1);
        if (value == 2) state.CycleMode = 2;
        break;
    case kJustDownloadInfoFile: state.JustDownloadInfoFile = true; break;
    default: break;
    }
    return 0;
}
