// The rules the agent's tick decides by, on values it is given: whether a probe is due, whether
// test mode holds, and the question asked before a probe.
#pragma once
#include <cstdint>
#include <string>

#include "update/agent_state.h"

// The probe decision's result.
enum ShotTimeStatus { kNoShot = 0, kShot = 1, kShotOnce = 2 };

// The probe decision (ShotTimeStatus) for the state, the settings file's ProbeSecondsInterval
// and ProbeSecondsLast and the time now (seconds, as the settings keep them). In test mode the
// interval is 5 s. Interval 0 probes once, -1 never; the forced-cycle flag always probes and is
// cleared.
ShotTimeStatus ProbeDecision(AgentState& state, int64_t probeSecondsInterval, int64_t probeSecondsLast,
                             int64_t now, bool testMode);

// The registry's test-mode values: on only for TestMode "1" on the day TestModeDate names
// (its date text, "07-DEC-2026").
bool TestModeHolds(const std::string& testMode, const std::string& testModeDate, int64_t now);

// Whether a test-mode read is due: forced, or more than 30 s (of the system's wrapping
// millisecond tick count) after the last read.
bool TestModeReadDue(bool forced, uint32_t nowTicks, uint32_t lastReadTicks);

// The question before a probe: s22, then s23 unless the location is a local path (shorter than
// 2 characters or a ":" second), then s24, then the test note in test mode; every "PROG_NAME"
// is the program's name.
std::string ProbeQuestion(const std::string& s22, const std::string& s23, const std::string& s24,
                          const std::string& location, bool testMode, const std::string& programName);
