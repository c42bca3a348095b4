/*
 * Runs PerformAutoUpdate against FakeCycleHost, which answers every host call the cycle makes.
 * Settings, message boxes, fetch, shut-down, setup-run and restart outcomes are all set by each
 * test beforehand. The host records visible and system actions in did and log output in log, so a
 * test can compare the exact order of steps or just ask whether one happened. ConfirmBox answers
 * from the front of answers and says yes once the queue is empty.
 */
#include "update/update_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Plays the system and the user for the cycle and writes down what the cycle did, in order.
struct FakeCycleHost : UpdateCycleHost {
    // Settings returns a copy of settings on each call, so a test can change host.settings freely
    // before starting the cycle.
    UpdateCycleSettings Settings() override { return settings; }
    bool RequestedCheck() override { return requested; }
    void RunLog(const std::string& line) override { log.push_back(line); }
    // No blank is inserted after "trace", so the milestone search in the first test expects each
    // traced text to begin with its own blank.
    void Trace(const std::string& text) override { log.push_back("trace" + text); }
    void DebugLine(const std::string& text) override { log.push_back("debug " + text); }
    void AttentionBox(int selector, const std::string& text) override {
        did.push_back("attention " + std::to_string(selector) + " " + text);
    }
    // Each box consumes one queued answer. An empty queue means yes, so tests only queue the
    // answers that matter.
    bool ConfirmBox(int selector, const std::string& text) override {
        did.push_back("confirm " + std::to_string(selector) + " " + text);
        const bool answer = answers.empty() ? true : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    }
    // Wait returns at once, so the cycle's pauses cost no test time.
    void Wait(int) override {}
    void SetActivity(int activity) override { did.push_back("activity " + std::to_string(activity)); }
    void Notify(int code, int value) override { did.push_back("notify " + std::to_string(code) + "," + std::to_string(value)); }
    bool FetchSetup() override {
        did.push_back("fetch");
        return fetches;
    }
    std::string ProgramPath() override { return "C:\\App\\App.exe"; }
    ShutDownState ShutDown(const std::string& path, const std::string& method) override {
        did.push_back("shut down " + path + " " + method);
        return shutDownState;
    }
    bool RunSetup(bool foreground) override {
        did.push_back(std::string("run ") + (foreground ? "foreground" : "background"));
        return setupCompletes;
    }
    void DeleteSetup() override { did.push_back("delete setup"); }
    void RecordVersion(int64_t version) override { did.push_back("version " + std::to_string(version)); }
    void StartProgram(const std::string& path) override { did.push_back("start " + path); }

    bool Did(const std::string& step) const {
        for (const std::string& d : did)
            if (d == step) return true;
        return false;
    }
    // Confirm and attention boxes are both counted, each recognised by the prefix of its recorded
    // entry.
    int Boxes() const {
        int n = 0;
        for (const std::string& d : did) n += d.rfind("confirm", 0) == 0 || d.rfind("attention", 0) == 0 ? 1 : 0;
        return n;
    }

    // The texts are bracketed markers, so a test can see which text a box showed and whether
    // PROG_NAME was replaced by ProgramName. The first test shows the download box joining Offer
    // entries 0 and 2.
    UpdateCycleSettings settings = [] {
        UpdateCycleSettings s;
        s.DownloadURL_UPDATE = "http://example.com/up";
        s.NameOfUpdateFile = "setup.exe";
        s.ProgramName = "App";
        s.ShutDownMethod = "Using WM_CLOSE";
        s.VersionNew = 200;
        s.Offer = {"[s11 PROG_NAME]", "[s12]", "[s13]", "[s18]", "[s19]"};
        s.s14 = "[s14 PROG_NAME]";
        s.s16 = "[s16 PROG_NAME]";
        s.s17 = "[s17 PROG_NAME]";
        s.s20 = "[s20]";
        return s;
    }();
    // By default the check is automatic, the fetch succeeds, the setup completes and the shut down
    // ends the program, which is a full successful cycle.
    bool requested = false, fetches = true, setupCompletes = true;
    ShutDownState shutDownState = kProgramEnded;
    std::vector<bool> answers;
    std::vector<std::string> did, log;
};

}  // namespace

// With every option on, the expected sequence fixes the order. The fetch and the setup run are
// each bracketed by their two notify calls. The version is recorded before the setup file is
// deleted. The finish box comes just before the restart.
TEST(UpdateCycle, AConfirmedCycleRunsEveryStepInOrder) {
    FakeCycleHost host;
    host.settings.RequestConfirmationBeforeDownload = true;
    host.settings.RequestConfirmationBeforeInstall = true;
    host.settings.RestartProcess = true;
    host.settings.InformFinish = true;
    EXPECT_TRUE(PerformAutoUpdate(host));
    EXPECT_EQ(host.did, (std::vector<std::string>{
                            "confirm 0 [s11 App][s13]", "activity 2", "notify 41,1", "fetch", "notify 41,2",
                            "confirm 0 [s14 App]", "shut down C:\\App\\App.exe Using WM_CLOSE", "activity 3",
                            "notify 42,1", "run foreground", "notify 42,2", "version 200", "delete setup",
                            // s17 is taken as it is: its "PROG_NAME" stays.
                            "confirm 1 [s16 App][s17 PROG_NAME]", "start C:\\App\\App.exe"}));
    EXPECT_EQ(host.log.front(), "PerformAutoUpdate() - START");
    EXPECT_EQ(host.log.back(), "PerformAutoUpdate() - END    Result=TRUE");
    std::vector<std::string> milestones;
    for (const std::string& line : host.log)
        if (line.rfind("trace ==== PerformAutoUpdate-", 0) == 0) milestones.push_back(line.substr(29, 2));
    EXPECT_EQ(milestones, (std::vector<std::string>{"4 ", "5 ", "6 ", "7 ", "10", "11", "12", "13"}));
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "debug TRUE TRUE >C:\\App\\App.exe<"), host.log.end());
}

TEST(UpdateCycle, NoToTheOfferOrTheInstallEndsItWithNothingChanged) {
    // In the first pass the first box is answered No, so nothing is fetched. In the second pass
    // the download is accepted and the install is refused. Either way nothing is shut down, the
    // result is false, and one box is shown per question asked.
    for (int declined = 0; declined < 2; ++declined) {
        FakeCycleHost host;
        host.settings.RequestConfirmationBeforeDownload = true;
        host.settings.RequestConfirmationBeforeInstall = true;
        host.answers = declined == 0 ? std::vector<bool>{false} : std::vector<bool>{true, false};
        EXPECT_FALSE(PerformAutoUpdate(host));
        EXPECT_EQ(host.Did("fetch"), declined == 1);
        EXPECT_FALSE(host.Did("shut down C:\\App\\App.exe Using WM_CLOSE"));
        EXPECT_EQ(host.Boxes(), declined + 1);
        EXPECT_EQ(host.log.back(), "PerformAutoUpdate() - END    Result=FALSE");
    }
}

TEST(UpdateCycle, ForcedConfirmationsOnlyInformAndARequestedCheckSkipsThemAll) {
    FakeCycleHost forced;
    // Force turns each confirmation into an attention box with selector 2, so the queued No
    // answers are never consulted.
    forced.settings.RequestConfirmationBeforeDownload = forced.settings.RequestConfirmationBeforeDownloadForce = true;
    forced.settings.RequestConfirmationBeforeInstall = forced.settings.RequestConfirmationBeforeInstallForce = true;
    forced.answers = {false, false};  // a No would stop it, but nothing is asked
    EXPECT_TRUE(PerformAutoUpdate(forced));
    EXPECT_TRUE(forced.Did("attention 2 [s11 App][s19]"));
    EXPECT_TRUE(forced.Did("attention 2 [s20]"));

    FakeCycleHost requested;
    requested.requested = true;
    // Same settings, but as a requested check: every offer and install box is skipped.
    requested.settings = forced.settings;
    EXPECT_TRUE(PerformAutoUpdate(requested));
    // Only the finish text: a requested check always tells the user how it ended.
    EXPECT_EQ(requested.Boxes(), 1);
    EXPECT_TRUE(requested.Did("attention 1 [s16 App]"));
}

// The program is restarted only when RestartProcess is set and this cycle's shut down actually
// ended it. The version is recorded only when the setup completes, but the setup file is deleted
// in every case.
TEST(UpdateCycle, RestartOnlyForAProgramThisCycleEnded) {
    const struct {
        bool restartProcess;
        ShutDownState shutDown;
        bool completes;
        bool started;
    } cases[] = {
        {true, kProgramEnded, true, true},
        {true, kProgramWasNotRunning, true, false},  // it was not running before
        {true, kProgramStillRunning, true, false},   // "Don't Shut Down"
        {false, kProgramEnded, true, false},
        {true, kProgramEnded, false, true},  // a failed setup run still brings the program back
    };
    for (const auto& c : cases) {
        FakeCycleHost host;
        host.settings.RestartProcess = c.restartProcess;
        host.shutDownState = c.shutDown;
        host.setupCompletes = c.completes;
        EXPECT_EQ(PerformAutoUpdate(host), c.completes);
        EXPECT_EQ(host.Did("start C:\\App\\App.exe"), c.started) << c.restartProcess << c.shutDown << c.completes;
        EXPECT_EQ(host.Did("version 200"), c.completes);
        EXPECT_TRUE(host.Did("delete setup"));
        EXPECT_EQ(host.Boxes(), 0) << "without InformFinish an automatic cycle ends silently";
    }
}

TEST(UpdateCycle, NothingToFetchOrAFailedFetchEndsEarly) {
    // Without an update file name, the cycle returns before any host call.
    FakeCycleHost noName;
    noName.settings.NameOfUpdateFile.clear();
    EXPECT_FALSE(PerformAutoUpdate(noName));
    EXPECT_TRUE(noName.did.empty());

    // A failed fetch ends the cycle before the install question and before any setup run.
    FakeCycleHost failed;
    failed.fetches = false;
    failed.settings.RequestConfirmationBeforeInstall = true;
    EXPECT_FALSE(PerformAutoUpdate(failed));
    EXPECT_TRUE(failed.Did("fetch"));
    EXPECT_EQ(failed.Boxes(), 0);
    EXPECT_FALSE(failed.Did("run foreground"));
}

// BackgroundUpdate makes the cycle pass false to RunSetup.
TEST(UpdateCycle, ABackgroundUpdateRunsTheSetupHidden) {
    FakeCycleHost host;
    host.settings.BackgroundUpdate = true;
    EXPECT_TRUE(PerformAutoUpdate(host));
    EXPECT_TRUE(host.Did("run background"));
}
