#include "update/agent_messages.h"

#include <algorithm>

uint32_t DispatchAgentMessage(uint32_t type, uint32_t value, AgentState& state, TransientOverrides& overrides,
                              AgentSettings& settings) {
    auto low32 = [](int64_t number) { return static_cast<uint32_t>(number); };
    // Values arrive as 32-bit message parameters. Intervals keep their sign (-1: never probe);
    // times are seconds since 1899, beyond 2^31 today, so they are taken as unsigned.
    int64_t signedValue = static_cast<int32_t>(value);
    int64_t unsignedValue = value;
    switch (type) {
    case 4: return low32(settings.VersionOriginal());
    case 5: return low32(settings.VersionNew());
    case 7: return low32(state.Activity);
    case 8: return low32(settings.ProbeSecondsInterval());
    case 9: return low32(settings.ReAskSecondsInterval());
    case 10: return low32(settings.ProbeSecondsLast());
    case 11: return low32(settings.ReAskSecondsLast());
    case 12: settings.SetProbeSecondsInterval(signedValue); break;
    case 13: settings.SetReAskSecondsInterval(signedValue); break;
    case 14: settings.SetProbeSecondsLast(unsignedValue); break;
    case 15: settings.SetReAskSecondsLast(unsignedValue); break;
    case 20: case 21: case 22: case 23: case 24: case 25:
        overrides.Set(static_cast<int>(type - 20), static_cast<uint8_t>(value & 0xFF));
        break;
    case 30: state.LifeCountdown = signedValue; break;
    case 31:
        state.ForcedCycle = true;
        state.AutoUpdateTimerCount = std::max<int64_t>(state.AutoUpdateTimerCount, 1);
        if (value == 2) state.CycleMode = 2;
        break;
    case 32: state.JustDownloadInfoFile = true; break;
    default: break;
    }
    return 0;
}
