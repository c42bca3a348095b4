/*
 * Checks the update-probing decision helpers against a fixed current time. They cover whether a
 * probe is due for a given interval and last stamp, when a test-mode flag holds and when it is
 * read again, and how the question shown before probing is built. ProbeDecision also takes the
 * agent state and must clear its forced-cycle flag on every call.
 */
#include "update/probe_rules.h"

#include <gtest/gtest.h>

#include "foundation/date_time.h"

namespace {

// The current time shared by all cases lies far from both ends of int64_t, so the range cases
// below test only the extreme stamps and intervals.
constexpr int64_t kNow = 3'900'000'000;  // a time value in 2023
constexpr int64_t kDay = 86400;

}  // namespace

// Interval 0 means probe once and -1 means never, but a forced cycle overrides both, and with
// automatic probing off only a forced cycle probes. A probe is due once now minus the last stamp
// reaches the interval, so kNow - kDay is exactly due. Test mode replaces a positive interval with
// 5 seconds.
TEST(ProbeDecision, IntervalsTestModeAndTheForcedCycle) {
    const struct {
        bool automatic;
        bool forced;
        int64_t interval;
        int64_t last;
        bool testMode;
        ShotTimeStatus status;
    } cases[] = {
        {true, false, kDay, kNow - kDay - 1, false, kShot},  // a day and a second ago
        {true, false, kDay, kNow - kDay, false, kShot},      // exactly due
        {true, false, kDay, kNow - kDay + 1, false, kNoShot},
        {true, false, 0, 0, false, kShotOnce},                // probe once
        {true, false, -1, 0, false, kNoShot},                 // never
        {true, true, -1, kNow, false, kShot},                 // a requested check beats "never"
        {false, false, kDay, 0, false, kNoShot},              // after a probe-once only requests probe
        {false, true, 0, kNow, false, kShot},
        {true, false, kDay, kNow - 5, true, kShot},           // test mode: every 5 seconds
        {true, false, kDay, kNow - 4, true, kNoShot},
        {true, false, 0, kNow - 5, true, kShotOnce},          // 0 still probes once in test mode
        {true, false, -1, 0, true, kNoShot},                  // and -1 still never
        // Stamps and intervals at the ends of the range do not wrap round.
        {true, false, kDay, INT64_MAX - 10, false, kNoShot},
        {true, false, INT64_MAX, 1, false, kNoShot},
        {true, false, -2, INT64_MIN + 1, false, kShot},
    };
    for (const auto& c : cases) {
        AgentState state;
        state.AutomaticProbing = c.automatic;
        state.ForcedCycle = c.forced;
        EXPECT_EQ(ProbeDecision(state, c.interval, c.last, kNow, c.testMode), c.status)
            << c.interval << " " << c.last << (c.forced ? " forced" : "") << (c.testMode ? " test" : "");
        EXPECT_FALSE(state.ForcedCycle) << "the forced cycle is used once";
    }
}

// Test mode holds only when the flag is exactly "1" and its stored date equals today's DateText.
TEST(ProbeRules, TestModeOnlyOnItsDayAndReadAtMostEvery30Seconds) {
    const std::string today = DateText(kNow);
    EXPECT_TRUE(TestModeHolds("1", today, kNow));
    EXPECT_FALSE(TestModeHolds("1", DateText(kNow - kDay), kNow));  // yesterday's
    EXPECT_FALSE(TestModeHolds("01", today, kNow));
    EXPECT_FALSE(TestModeHolds("1", "", kNow));
    EXPECT_FALSE(TestModeHolds("0", today, kNow));

    // The flag is read again on the first call, or once more than 30000 ticks have passed.
    EXPECT_TRUE(TestModeReadDue(true, 1000, 1000));
    EXPECT_FALSE(TestModeReadDue(false, 31000, 1000));  // 30 s: not yet
    EXPECT_TRUE(TestModeReadDue(false, 31001, 1000));
    // Across the wrap of the tick count.
    EXPECT_FALSE(TestModeReadDue(false, 1000, 0xFFFFF000u));
    EXPECT_TRUE(TestModeReadDue(false, 30000, 0xFFFFF000u));
}

// The sentence about connecting stays only for a URL or a UNC location. PROG_NAME becomes the
// program name, and test mode appends the notice.
TEST(ProbeRules, TheQuestionLeavesTheServerPartOutForALocalFolder) {
    const std::string s22 = "PROG_NAME will look for a new version.", s23 = "<P>It connects to the Internet.",
                      s24 = "<P>Look now?";
    const std::string note = "<P><P><T><B>PLEASE NOTE</B> - You are now running in <B>Test Mode</B>!";
    const struct {
        const char* location;
        bool testMode;
        std::string text;
    } cases[] = {
        {"http://example.com/updates", false, "App will look for a new version." + s23 + s24},
        {"\\\\server\\updates", false, "App will look for a new version." + s23 + s24},
        {"C:\\Updates", false, "App will look for a new version." + s24},
        {"x", false, "App will look for a new version." + s24},
        {"", true, "App will look for a new version." + s24 + note},
        {"http://example.com/updates", true, "App will look for a new version." + s23 + s24 + note},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbeQuestion(s22, s23, s24, c.location, c.testMode, "App"), c.text) << c.location;
}
