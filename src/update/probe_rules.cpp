#include "update/probe_rules.h"

#include <cstdint>

#include "foundation/date_time.h"
#include "foundation/text_utils.h"

namespace {

constexpr int64_t kTestModeIntervalSeconds = 5;
constexpr int64_t kProbeOnce = 0;
constexpr int64_t kProbeNever = -1;
constexpr uint32_t kTestModeReadPauseMs = 30000;
constexpr char kTestNote[] = "<P><P><T><B>PLEASE NOTE</B> - You are now running in <B>Test Mode</B>!";

// now >= last + interval, on the true sum: a stamp or an interval near the ends of the range
// (a damaged settings file) must not wrap round into "due" or "never".
bool Reached(int64_t now, int64_t last, int64_t interval) {
    if (interval > 0 && last > INT64_MAX - interval) return false;
    if (interval < 0 && last < INT64_MIN - interval) return true;
    return now >= last + interval;
}

}  // namespace

ShotTimeStatus ProbeDecision(AgentState& state, int64_t probeSecondsInterval, int64_t probeSecondsLast,
                             int64_t now, bool testMode) {
    ShotTimeStatus status = kNoShot;
    if (state.AutomaticProbing || state.ForcedCycle) {
        const int64_t interval = testMode ? kTestModeIntervalSeconds : probeSecondsInterval;
        if (Reached(now, probeSecondsLast, interval)) status = kShot;
        if (probeSecondsInterval == kProbeOnce && status == kShot) status = kShotOnce;
        if (probeSecondsInterval == kProbeNever) status = kNoShot;
        if (state.ForcedCycle) status = kShot;
    }
    state.ForcedCycle = false;
    return status;
}

bool TestModeHolds(const std::string& testMode, const std::string& testModeDate, int64_t now) {
    return testMode == "1" && testModeDate == DateText(now);
}

bool TestModeReadDue(bool forced, uint32_t nowTicks, uint32_t lastReadTicks) {
    // The difference, not a sum: the tick count wraps after 49.7 days.
    return forced || nowTicks - lastReadTicks > kTestModeReadPauseMs;
}

std::string ProbeQuestion(const std::string& s22, const std::string& s23, const std::string& s24,
                          const std::string& location, bool testMode, const std::string& programName) {
    const bool localLocation = location.size() < 2 || location[1] == ':';
    const std::string text = s22 + (localLocation ? "" : s23) + s24 + (testMode ? kTestNote : "");
    return ReplaceAll(text, "PROG_NAME", programName);
}
