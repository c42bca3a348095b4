/*
 * Checks PerformShot and FetchDescriptionOnly against a fake host that logs each action it is
 * asked for in did and each trace line in traces, so whole call sequences compare as string lists.
 * The fields at the end of the fake steer its answers: checkState 6 is the only state
 * GetOkToPerformAU approves, information chooses inform over update, updated decides whether a
 * restart follows, and requested makes PerformShot wait, hide and possibly show a box. Text wraps
 * each key in brackets, so expected boxes show which text key was used.
 */
#include "update/perform_shot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays the system, the settings file and the user for a probe; writes down what it did.
struct FakeShotHost : ProbeShotHost {
    void Trace(const std::string& text) override { traces.push_back(text); }
    int64_t Now() override { return now; }
    // Logs whether the call was forced; every expected sequence here shows the forced form.
    bool CheckTestMode(bool forced) override {
        did.push_back(forced ? "test mode forced" : "test mode");
        return testMode;
    }
    bool TestMode() override { return testMode; }
    void SetActivity(int activity) override { did.push_back("activity " + std::to_string(activity)); }
    void Notify(int code, int value) override { did.push_back("notify " + std::to_string(code) + "," + std::to_string(value)); }
    bool FetchDescription(std::string& errorText) override {
        did.push_back("fetch");
        errorText = fetchError;
        return fetched;
    }
    void RecordProbeTime(int64_t time) override { did.push_back("probe time " + std::to_string(time)); }
    // Reports the configured state and approves only state 6. The fixed reason text reappears in
    // the developer box as "(3 - reason)".
    bool GetOkToPerformAU(bool wasFetched, int64_t, int& state, std::string& reason) override {
        did.push_back(std::string("checks ") + (wasFetched ? "fetched" : "not fetched"));
        state = checkState;
        reason = "reason";
        return checkState == 6;
    }
    void RecordPublication(int64_t time) override { did.push_back("publication " + std::to_string(time)); }
    bool InformationPublication() override { return information; }
    void PerformAutoInform() override { did.push_back("inform"); }
    bool PerformAutoUpdate() override {
        did.push_back("update");
        return updated;
    }
    void ReStartAutoUpdateExe() override { did.push_back("restart"); }
    bool RequestedCheck() override { return requested; }
    void Wait(int milliseconds) override { did.push_back("wait " + std::to_string(milliseconds)); }
    void HideMainWindow() override { did.push_back("hide"); }
    bool IsConnected() override { return connected; }
    bool CheckConnection(std::string& systemText) override {
        systemText = connectionText;
        return connected;
    }
    bool DeveloperMode() override { return developer; }
    // Bracketing the key makes "[s2]" or "[s21]" in a box identify the text chosen.
    std::string Text(const std::string& key) override { return "[" + key + "]"; }
    void ErrorBox(int selector, const std::string& text) override {
        did.push_back("error " + std::to_string(selector) + " " + text);
    }
    void AttentionBox(int selector, const std::string& text) override {
        did.push_back("attention " + std::to_string(selector) + " " + text);
    }

    // A fixed clock, so probe and publication times in the expected lists equal this value.
    int64_t now = 3911000000;
    bool testMode = false, fetched = true, information = false, updated = true, requested = false;
    bool connected = true, developer = false;
    int checkState = 6;
    std::string fetchError, connectionText;
    std::vector<std::string> did, traces;
};

}  // namespace

// With every answer favourable, the full order shows up: test mode, activity, notice 40,1 before
// the fetch and 40,2 after it, probe time, checks, publication, update, then restart.
TEST(PerformShot, AnApplyingPublicationIsRecordedAndRunsTheUpdateAndTheRestart) {
    FakeShotHost host;
    PerformShot(host);
    EXPECT_EQ(host.did, (std::vector<std::string>{"test mode forced", "activity 1", "notify 40,1", "fetch",
                                                  "notify 40,2", "probe time 3911000000", "checks fetched",
                                                  "publication 3911000000", "update", "restart"}));
    EXPECT_EQ(host.traces, (std::vector<std::string>{" Fire  06-DEC-2023 04:53:20",
                                                     " ==== PerformShot-1 ====", " ==== PerformShot-2 ===="}));
}

// An information publication ends with inform and no update. An update that returns false ends
// without a restart.
TEST(PerformShot, WhatFollowsTheChecksDependsOnTheKindAndTheUpdatesResult) {
    const struct {
        bool information, updated;
        std::vector<std::string> tail;
    } cases[] = {{true, true, {"publication 3911000000", "inform"}},
                 {false, false, {"publication 3911000000", "update"}}};
    for (const auto& c : cases) {
        FakeShotHost host;
        host.information = c.information;
        host.updated = c.updated;
        PerformShot(host);
        const std::vector<std::string> tail(host.did.end() - c.tail.size(), host.did.end());
        EXPECT_EQ(tail, c.tail);
    }
}

// State 0 stops the run after the checks, so no publication is recorded. The probe time is still
// recorded even though the fetch failed.
TEST(PerformShot, AFailedFetchStillRecordsTheProbeTimeAndChangesNothingElse) {
    FakeShotHost host;
    host.fetched = false;
    host.checkState = 0;
    PerformShot(host);
    EXPECT_EQ(host.did, (std::vector<std::string>{"test mode forced", "activity 1", "notify 40,1", "fetch",
                                                  "notify 40,2", "probe time 3911000000", "checks not fetched"}));
}

// A check the user asked for that performed nothing says why, in this order of precedence.
TEST(PerformShot, ARequestedCheckThatPerformedNothingIsReported) {
    // Precedence, traced through the cases: when not in test mode and offline, error 0 shows [s2],
    // plus the system text after <P><P> when there is one. Otherwise a fetch error is shown as
    // error 0. Otherwise attention 1 shows [s21], and in developer mode the state 3 and reason are
    // added. The box always follows wait 1000 and hide, and the last trace line gives both flags.
    const struct {
        const char* name;
        bool testMode, connected, developer;
        const char* connectionText;
        const char* fetchError;
        const char* box;
    } cases[] = {
        {"offline", false, false, false, "The server name could not be resolved.",
         "x", "error 0 [s2]<P><P>The server name could not be resolved."},
        {"offline without a system text", false, false, false, "", "", "error 0 [s2]"},
        {"fetch failed", false, true, false, "", "http://h/u.info --- File Not Found !",
         "error 0 http://h/u.info --- File Not Found !"},
        // An error text beginning with "3" is shown like any other: it is still the reason.
        {"error text beginning with 3", false, true, false, "", "3.info --- File Not Found !",
         "error 0 3.info --- File Not Found !"},
        {"nothing new", false, true, false, "", "", "attention 1 [s21]"},
        {"nothing new, developer", false, true, true, "", "", "attention 1 [s21]<P><P>(3 - reason)   "},
        {"test mode never blames the network", true, false, false, "offline", "error",
         "attention 1 [s21]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShotHost host;
        host.requested = true;
        host.checkState = 3;
        host.testMode = c.testMode;
        host.connected = c.connected;
        host.developer = c.developer;
        host.connectionText = c.connectionText;
        host.fetchError = c.fetchError;
        PerformShot(host);
        const std::vector<std::string> tail(host.did.end() - 3, host.did.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"wait 1000", "hide", c.box}));
        EXPECT_EQ(host.traces.back(), std::string(" TestMode=") + (c.testMode ? "TRUE" : "FALSE") +
                                          " InternetConnected=" + (c.connected ? "TRUE" : "FALSE"));
    }
}

// A requested check that ran the update still waits and hides, but shows no box.
TEST(PerformShot, ARequestedCheckThatPerformedSomethingShowsNoReport) {
    FakeShotHost host;
    host.requested = true;
    host.updated = false;
    PerformShot(host);
    const std::vector<std::string> tail(host.did.end() - 3, host.did.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"update", "wait 1000", "hide"}));
}

// Each call is bracketed by notices 40,1 and 40,2 and returns the fetch result.
TEST(PerformShot, TheDescriptionAloneIsFetchedBetweenItsNotices) {
    FakeShotHost host;
    EXPECT_TRUE(FetchDescriptionOnly(host));
    host.fetched = false;
    EXPECT_FALSE(FetchDescriptionOnly(host));
    EXPECT_EQ(host.did, (std::vector<std::string>{"notify 40,1", "fetch", "notify 40,2", "notify 40,1", "fetch",
                                                  "notify 40,2"}));
}
