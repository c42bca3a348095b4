// Requests to a running agent: reads and writes of the settings file, overrides, state.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "update/agent_messages.h"

namespace {

class MapIniStore : public IniStore {
public:
    std::string Read(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& def) override {
        auto found = values.find({path, section, key});
        return found == values.end() ? def : found->second;
    }
    bool Write(const std::string& path, const std::string& section, const std::string& key,
               const std::string& value) override {
        values[{path, section, key}] = value;
        return true;
    }
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

class AgentMessagesTest : public testing::Test {
protected:
    uint32_t Send(uint32_t type, uint32_t value) {
        return DispatchAgentMessage(type, value, state, overrides, settings);
    }
    std::string& Key(const std::string& key) { return store.values[{"C:\\a\\upd.original", "OriginalSetup", key}]; }

    MapIniStore store;
    AgentSettings settings{store, {"C:\\a\\upd.original", "C:\\a\\upd.ini"}};
    AgentState state;
    TransientOverrides overrides;
};

}  // namespace

TEST_F(AgentMessagesTest, WritesAndReadsBackTheIntervalAndTimeKeys) {
    struct {
        uint32_t write, read;
        const char* key;
    } keys[] = {{12, 8, "ProbeSecondsInterval"}, {13, 9, "ReAskSecondsInterval"},
                {14, 10, "ProbeSecondsLast"}, {15, 11, "ReAskSecondsLast"}};
    uint32_t value = 1000;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(Send(k.write, ++value), 0u);
        EXPECT_EQ(Key(k.key), std::to_string(value));
        EXPECT_EQ(Send(k.read, 0), value);
    }
    // The two time keys carry their date-time text too (two days after 30 December 1899).
    Send(14, static_cast<uint32_t>(86400 * 2));
    EXPECT_EQ(Key("__ProbeSecondsLast"), "01-JAN-1900 00:00:00");
    EXPECT_EQ(store.values.count({"C:\\a\\upd.original", "OriginalSetup", "__ProbeSecondsInterval"}), 0u);
    // A negative interval (never probe) survives the 32-bit message parameter, and so does a
    // time of today, which is above 2^31 seconds.
    Send(12, static_cast<uint32_t>(-1));
    EXPECT_EQ(Key("ProbeSecondsInterval"), "-1");
    Send(15, 3911234567u);
    EXPECT_EQ(Key("ReAskSecondsLast"), "3911234567");
    EXPECT_EQ(Send(11, 0), 3911234567u);
}

TEST_F(AgentMessagesTest, ReadsReturnTheLow32BitsAndDefaults) {
    EXPECT_EQ(Send(8, 0), 0u);  // missing key
    Key("ProbeSecondsInterval") = "4294967297";  // 2^32 + 1
    EXPECT_EQ(Send(8, 0), 1u);
    Key("ProbeSecondsInterval") = "letters";
    EXPECT_EQ(Send(8, 0), 0u);
    Key("VersionOriginal") = "7";
    EXPECT_EQ(Send(4, 0), 7u);
    store.values[{"C:\\a\\upd.ini", "NewSetup", "VersionNew"}] = "9";
    EXPECT_EQ(Send(5, 0), 9u);
}

TEST_F(AgentMessagesTest, StateAndOverrideRequests) {
    state.Activity = kAgentDownloading;
    EXPECT_EQ(Send(7, 0), 2u);
    Send(21, 0x100);  // the low byte counts
    EXPECT_EQ(overrides.Get(kConfirmBeforeDownload), 0);
    Send(25, 1);
    EXPECT_EQ(overrides.Get(kRestartProcess), 1);
    EXPECT_EQ(overrides.Get(kForceDownloadNotice), 255);  // not reachable by requests
    Send(30, 3);
    EXPECT_EQ(state.LifeCountdown, 3);
    EXPECT_EQ(state.AutoUpdateTimerCount, -3);
    Send(31, 1);
    EXPECT_TRUE(state.ForcedCycle);
    EXPECT_EQ(state.AutoUpdateTimerCount, 1);
    EXPECT_EQ(state.CycleMode, 0);
    Send(31, 2);
    EXPECT_EQ(state.CycleMode, 2);
    Send(32, 0);
    EXPECT_TRUE(state.JustDownloadInfoFile);
    EXPECT_EQ(Send(99, 5), 0u);
}

TEST(TransientOverrides, TextRoundTripAndPartialLists) {
    TransientOverrides overrides;
    overrides.Set(kConfirmBeforeDownload, 1);
    overrides.Set(kRestartProcess, 0);
    EXPECT_EQ(overrides.Text(), "|255|1|255|255|255|0|255|255|");
    TransientOverrides copy;
    copy.ApplyText(overrides.Text());
    EXPECT_EQ(copy.Text(), overrides.Text());
    // Missing and non-numeric fields keep their value; values are bytes; any delimiter works.
    copy.ApplyText("*1*x*257*");
    EXPECT_EQ(copy.Text(), "|1|1|1|255|255|0|255|255|");
    EXPECT_TRUE(copy.AskBeforeProbe());
    EXPECT_TRUE(copy.Switch(kConfirmBeforeDownload, false));
    EXPECT_FALSE(copy.Switch(kRestartProcess, true));
    EXPECT_TRUE(copy.Switch(kBackgroundUpdate, true));  // 255: the key decides
}

TEST_F(AgentMessagesTest, MessageBoxFontFromTheSettingsFileWithDefaults) {
    EXPECT_EQ(settings.MsgBoxFontName(), "Tahoma");
    EXPECT_EQ(settings.MsgBoxFontSize(), 8);
    EXPECT_EQ(settings.MsgBoxCharSet(), 0);
    store.values[{"C:\\a\\upd.original", "MsgBox", "FontName"}] = "Arial";
    store.values[{"C:\\a\\upd.original", "MsgBox", "FontSize"}] = "10";
    store.values[{"C:\\a\\upd.original", "MsgBox", "CharSet"}] = "177";
    EXPECT_EQ(settings.MsgBoxFontName(), "Arial");
    EXPECT_EQ(settings.MsgBoxFontSize(), 10);
    EXPECT_EQ(settings.MsgBoxCharSet(), 177);
}

TEST(AgentTick, LifeCountdownQuitsOnTheFourthTickAfterThree) {
    struct Host : AgentTickHost {
        void PostQuit() override { ++quits; }
        void Trace(const std::string& text) override { last = text; }
        void SetBoxFontFromSettings() override { ++fontSettings; }
        int quits = 0, fontSettings = 0;
        std::string last;
    } host;
    AgentState state;
    state.LifeCountdown = 3;
    std::vector<bool> decisions;
    for (int tick = 1; tick <= 4; ++tick) {
        decisions.push_back(RunAgentTickCounting(state, host));
        EXPECT_EQ(host.quits, tick == 4 ? 1 : 0) << "tick " << tick;
    }
    EXPECT_EQ(host.last, " AutoUpdateTimerCount=1");
    EXPECT_EQ(host.fontSettings, 4) << "every tick sets the box font";
    EXPECT_EQ(decisions, (std::vector<bool>{false, false, false, true}));  // from -3: the fourth tick decides
}
