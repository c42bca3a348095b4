/*
 * Tests PerformAutoInform against a host that records each action in did and each log or trace
 * line in log, showing the order of the steps and where the cycle stops. The version is recorded
 * only after the information was both fetched and shown. Without an information file, no action is
 * taken at all.
 */
#include "update/information_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FakeInformHost : InformCycleHost {
    void RunLog(const std::string& line) override { log.push_back(line); }
    // Trace lines get the prefix "trace", so the expected texts are "trace" followed by the traced
    // text.
    void Trace(const std::string& text) override { log.push_back("trace" + text); }
    void SetActivity(int activity) override { did.push_back("activity " + std::to_string(activity)); }
    void Notify(int code, int value) override { did.push_back("notify " + std::to_string(code) + "," + std::to_string(value)); }
    bool HasInformationFile() override { return hasFile; }
    bool FetchInformation() override {
        did.push_back("fetch");
        return fetches;
    }
    // A fixed body lets the expected "show Hello" show that the fetched text reaches
    // ShowInformation.
    std::string InformationBody() override { return "Hello"; }
    bool ShowInformation(const std::string& body) override {
        did.push_back("show " + body);
        return shown;
    }
    void RecordNewVersion() override { did.push_back("record"); }

    bool hasFile = true, fetches = true, shown = true;
    std::vector<std::string> did, log;
};

}  // namespace

TEST(InformationCycle, AShownInformationRecordsTheVersion) {
    FakeInformHost host;
    EXPECT_TRUE(PerformAutoInform(host));
    // The second notification, 41,2, comes after the fetch and before the body is shown.
    EXPECT_EQ(host.did, (std::vector<std::string>{"activity 2", "notify 41,1", "fetch", "notify 41,2", "show Hello",
                                                  "record"}));
    EXPECT_EQ(host.log, (std::vector<std::string>{"PerformAutoInform() - START ", "trace ==== PerformAutoInform-1 ====",
                                                  "trace ==== PerformAutoInform-2 ====",
                                                  "trace ==== PerformAutoInform-3 ====",
                                                  "trace ==== PerformAutoInform-4 ====", "PerformAutoInform() - END TRUE"}));
}

TEST(InformationCycle, NothingIsRecordedWhenNothingWasShownFetchedOrNamed) {
    const struct {
        bool hasFile, fetches, shown;
        std::vector<std::string> did;
    } cases[] = {
        {true, true, false, {"activity 2", "notify 41,1", "fetch", "notify 41,2", "show Hello"}},
        {true, false, true, {"activity 2", "notify 41,1", "fetch", "notify 41,2"}},
        {false, true, true, {}},
    };
    // Each case turns off one step. A refused show skips only the record. A failed fetch still
    // sends 41,2 but shows nothing. Without a file nothing happens, yet the log still ends with
    // END FALSE.
    for (const auto& c : cases) {
        FakeInformHost host;
        host.hasFile = c.hasFile;
        host.fetches = c.fetches;
        host.shown = c.shown;
        EXPECT_FALSE(PerformAutoInform(host));
        EXPECT_EQ(host.did, c.did);
        EXPECT_EQ(host.log.back(), "PerformAutoInform() - END FALSE");
    }
}
