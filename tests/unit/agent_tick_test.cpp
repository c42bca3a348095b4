/*
 * RunAgentTick is driven here against FakeHost, which logs each call the tick makes and returns
 * the probe times, test mode, ask setting and answer that each test chooses. From a default state
 * the count reaches 1 on the fourth tick, and that tick makes the probe decision. An interval of 0
 * probes once and then clears AutomaticProbing. A requested check asks first and restarts the
 * count. A description-only request uses up its tick. A tick re-entered from inside a shot makes
 * no host calls at all.
 */
#include "update/agent_tick.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records what the tick asks of its window, with the settings and answers the test gives.
struct FakeHost : AgentProbeHost {
    void PostQuit() override { calls.push_back("quit"); }
    void Trace(const std::string& text) override { traces.push_back(text); }
    void SetBoxFontFromSettings() override { calls.push_back("font"); }
    void DebugLine(const std::string& text) override { calls.push_back("debug " + text); }
    bool JustDownloadInfoFile() override {
        calls.push_back("description only");
        return true;
    }
    bool CheckTestMode(bool forced) override {
        calls.push_back(forced ? "test mode forced" : "test mode");
        return testMode;
    }
    // The times are returned as the test set them, so a test can move the interval, last time or
    // now just by assigning host.times.
    ProbeTimes CurrentProbeTimes() override { return times; }
    bool AskBeforeProbe() override { return askBeforeProbe; }
    bool ConfirmProbe() override {
        calls.push_back("question");
        return answerYes;
    }
    void PerformShot() override {
        calls.push_back("shot");
        if (onShot) onShot();
    }
    // Counts exact matches among the logged calls; traces are kept apart and never counted.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls, traces;
    // The default times are due: the last probe is at 0, and now, 1000000, is far past the 86400
    // interval.
    ProbeTimes times{86400, 0, 1000000};
    bool testMode = false, askBeforeProbe = false, answerYes = true;
    // Runs inside PerformShot, which lets a test call the tick again while a shot is still in
    // progress.
    std::function<void()> onShot;
};

}  // namespace

TEST(AgentTick, TheFourthTickDecidesAndAProbeOnceStopsAutomaticProbing) {
    FakeHost host;
    host.times = {0, 0, 1000000};  // probe once
    AgentState state;
    for (int tick = 1; tick <= 3; ++tick) RunAgentTick(state, host);
    EXPECT_EQ(host.Count("shot"), 0);
    EXPECT_EQ(host.Count("test mode"), 0) << "no decision before the count reaches 1";
    RunAgentTick(state, host);
    EXPECT_EQ(host.Count("shot"), 1);
    // The trace reports ShotTimeStatus 2 on the tick that probed and 0 on the tick after it.
    EXPECT_EQ(host.traces.back(), " ShotTimeStatus=2");
    EXPECT_FALSE(state.AutomaticProbing);
    RunAgentTick(state, host);
    EXPECT_EQ(host.Count("shot"), 1);
    EXPECT_EQ(host.traces.back(), " ShotTimeStatus=0");
    EXPECT_FALSE(state.TickGuard);
    EXPECT_EQ(state.Activity, kAgentIdle);
}

TEST(AgentTick, ARequestedCheckIsAskedAndEndsWithItsTickAlsoWhenDeclined) {
    for (bool yes : {true, false}) {
        FakeHost host;
        host.times = {-1, 0, 1000000};  // never automatically
        host.answerYes = yes;
        AgentState state;
        state.AutoUpdateTimerCount = 5;
        // What request 31 with value 2 sets.
        state.ForcedCycle = true;
        state.CycleMode = 2;
        RunAgentTick(state, host);
        // A requested check restarts the count at 1 from 5 and ends with CycleMode back at 0. It
        // asks first whether or not the user then agrees.
        EXPECT_EQ(state.AutoUpdateTimerCount, 1) << "the count starts again";
        EXPECT_EQ(host.Count("question"), 1);
        EXPECT_EQ(host.Count("shot"), yes ? 1 : 0);
        EXPECT_EQ(state.CycleMode, 0);
        // The next automatic tick is no requested check: no question, no probe (interval -1).
        RunAgentTick(state, host);
        EXPECT_EQ(host.Count("question"), 1);
        EXPECT_EQ(host.Count("shot"), yes ? 1 : 0);
    }
}

TEST(AgentTick, TheOverrideAsksBeforeAutomaticProbes) {
    FakeHost host;
    host.askBeforeProbe = true;
    host.answerYes = false;
    AgentState state;
    state.AutoUpdateTimerCount = 0;
    RunAgentTick(state, host);  // ProbeSecondsLast 0: due
    EXPECT_EQ(host.Count("question"), 1);
    EXPECT_EQ(host.Count("shot"), 0);
    host.askBeforeProbe = false;
    RunAgentTick(state, host);
    EXPECT_EQ(host.Count("question"), 1);
    EXPECT_EQ(host.Count("shot"), 1);
}

TEST(AgentTick, ADescriptionOnlyRequestTakesTheWholeTick) {
    FakeHost host;
    AgentState state;
    state.AutoUpdateTimerCount = 7;
    state.JustDownloadInfoFile = true;
    RunAgentTick(state, host);
    // The tick logs its debug marker, fetches only the description and stops there. No font
    // setting, test-mode check or probe follows.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"debug -------------- JustDownloadInfoFile ---------------",
                                                    "description only"}));
    EXPECT_FALSE(state.JustDownloadInfoFile);
    // The request clears its flag and leaves AutoUpdateTimerCount exactly as it was.
    EXPECT_EQ(state.AutoUpdateTimerCount, 7) << "no counting on that tick";
}

TEST(AgentTick, ATickDuringAProbeDoesNothing) {
    FakeHost host;
    AgentState state;
    state.AutoUpdateTimerCount = 0;
    int innerCalls = -1;
    // Boxes and waits inside a probe dispatch the timer's messages: the tick runs again there.
    host.onShot = [&] {
        const size_t before = host.calls.size();
        RunAgentTick(state, host);
        innerCalls = static_cast<int>(host.calls.size() - before);
    };
    RunAgentTick(state, host);
    // The tick that re-entered during the shot made no host calls at all. The outer tick still
    // probed once and cleared TickGuard on its way out.
    EXPECT_EQ(innerCalls, 0);
    EXPECT_EQ(host.Count("shot"), 1);
    EXPECT_FALSE(state.TickGuard);
}
