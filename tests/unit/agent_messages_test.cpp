// Requests to a running agent: reads and writes of the settings file, overrides, state.
#include <gtest/gtest.h>

#include "map_ini_store.h"
#include "update/agent_messages.h"

namespace {

class AgentMessagesTest : public testing::Test {
protected:
    // Every request goes through DispatchAgentMessage with this fixture's state, overrides and
    // settings. The test reads its 32-bit reply: 0 for the writes checked here, or the value asked
    // for by a read.
    uint32_t Send(uint32_t type, uint32_t value) {
        return DispatchAgentMessage(type, value, state, overrides, settings);
    }
    // Returns a reference into the store's map, so simply naming a missing key creates an empty
    // entry. Tests use it both to seed OriginalSetup keys and to see what a request wrote.
    std::string& Key(const std::string& key) { return store.values[{"C:\\a\\upd.original", "OriginalSetup", key}]; }

    MapIniStore store;
    AgentSettings settings{store, AgentFilesFor("C:\\a", "upd.ini")};
    AgentState state;
    TransientOverrides overrides;
};

}  // namespace

TEST_F(AgentMessagesTest, WritesAndReadsBackTheIntervalAndTimeKeys) {
    struct {
        uint32_t write, read;
        const char* key;
    } keys[] = {{kSetProbeSecondsInterval, kGetProbeSecondsInterval, "ProbeSecondsInterval"},
                {kSetReAskSecondsInterval, kGetReAskSecondsInterval, "ReAskSecondsInterval"},
                {kSetProbeSecondsLast, kGetProbeSecondsLast, "ProbeSecondsLast"},
                {kSetReAskSecondsLast, kGetReAskSecondsLast, "ReAskSecondsLast"}};
    // The value is pre-incremented, so the four keys get 1001 to 1004. Each value differs, so a
    // write that lands under another key's name would fail one of the checks.
    uint32_t value = 1000;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // A write answers 0 and stores the decimal text of its parameter. The matching read then
        // returns that same number.
        EXPECT_EQ(Send(k.write, ++value), 0u);
        EXPECT_EQ(Key(k.key), std::to_string(value));
        EXPECT_EQ(Send(k.read, 0), value);
    }
    // The two time keys carry their date-time text too (two days after 30 December 1899).
    Send(kSetProbeSecondsLast, static_cast<uint32_t>(86400 * 2));
    EXPECT_EQ(Key("__ProbeSecondsLast"), "01-JAN-1900 00:00:00");
    // This uses count rather than Key because Key would create the very entry whose absence is
    // being checked. Only the Last keys get a companion text; the intervals do not.
    EXPECT_EQ(store.values.count({"C:\\a\\upd.original", "OriginalSetup", "__ProbeSecondsInterval"}), 0u);
    // A negative interval (never probe) survives the 32-bit message parameter, and so does a
    // time of today, which is above 2^31 seconds.
    Send(kSetProbeSecondsInterval, static_cast<uint32_t>(-1));
    EXPECT_EQ(Key("ProbeSecondsInterval"), "-1");
    // 3911234567 is above 2^31 but below 2^32. Stored as "3911234567", it shows that a Last time
    // is taken as unsigned. The interval above was taken as signed and came out as "-1".
    Send(kSetReAskSecondsLast, 3911234567u);
    EXPECT_EQ(Key("ReAskSecondsLast"), "3911234567");
    EXPECT_EQ(Send(kGetReAskSecondsLast, 0), 3911234567u);
}

TEST_F(AgentMessagesTest, ReadsReturnTheLow32BitsAndDefaults) {
    EXPECT_EQ(Send(kGetProbeSecondsInterval, 0), 0u);  // missing key
    // The reply is the stored number cut to its low 32 bits, so 2^32 + 1 answers 1.
    Key("ProbeSecondsInterval") = "4294967297";  // 2^32 + 1
    EXPECT_EQ(Send(kGetProbeSecondsInterval, 0), 1u);
    // Text that is not a number reads as the key's default, 0.
    Key("ProbeSecondsInterval") = "letters";
    EXPECT_EQ(Send(kGetProbeSecondsInterval, 0), 0u);
    Key("VersionOriginal") = "7";
    EXPECT_EQ(Send(kGetVersionOriginal, 0), 7u);
    // VersionNew comes from the update description's NewSetup section, not from the settings file.
    store.values[{"C:\\a\\upd.ini", "NewSetup", "VersionNew"}] = "9";
    EXPECT_EQ(Send(kGetVersionNew, 0), 9u);
}

TEST_F(AgentMessagesTest, StateAndOverrideRequests) {
    state.Activity = kAgentDownloading;
    // The activity request answers the numeric value of the agent's activity; kAgentDownloading
    // gives 2.
    EXPECT_EQ(Send(kGetActivity, 0), 2u);
    // Only the low byte of 0x100 is kept, so the override becomes 0 rather than 1.
    Send(kSetConfirmBeforeDownload, 0x100);  // the low byte counts
    EXPECT_EQ(overrides.Get(kConfirmBeforeDownload), 0);
    Send(kSetRestartProcess, 1);
    EXPECT_EQ(overrides.Get(kRestartProcess), 1);
    EXPECT_EQ(overrides.Get(kForceDownloadNotice), 255);  // not reachable by requests
    // Setting the life countdown to 3 also sets AutoUpdateTimerCount to its negation, -3.
    Send(kSetLifeCountdown, 3);
    EXPECT_EQ(state.LifeCountdown, 3);
    EXPECT_EQ(state.AutoUpdateTimerCount, -3);
    Send(kPerformUpdateCycle, 1);
    EXPECT_TRUE(state.ForcedCycle);
    EXPECT_EQ(state.AutoUpdateTimerCount, 1);
    EXPECT_EQ(state.CycleMode, 0);
    Send(kPerformUpdateCycle, 2);
    EXPECT_EQ(state.CycleMode, 2);
    Send(kJustDownloadInfoFile, 0);
    EXPECT_TRUE(state.JustDownloadInfoFile);
    // A request type that is not in the protocol changes nothing that is checked here and answers
    // 0.
    EXPECT_EQ(Send(99, 5), 0u);  // no such request
}

TEST_F(AgentMessagesTest, EachOverrideRequestSetsItsOwnOverrideOnly) {
    struct {
        AgentRequest request;
        TransientOverride field;
    } cases[] = {{kSetAskBeforeProbe, kAskBeforeProbe},         {kSetConfirmBeforeDownload, kConfirmBeforeDownload},
                 {kSetConfirmBeforeInstall, kConfirmBeforeInstall}, {kSetBackgroundUpdate, kBackgroundUpdate},
                 {kSetInformFinish, kInformFinish},               {kSetRestartProcess, kRestartProcess}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // The overrides are reset before each case, so only the current request's effect can be
        // seen.
        overrides = TransientOverrides();
        EXPECT_EQ(Send(c.request, 0), 0u);
        // After the request, only its own field reads 0. All of the other kTransientOverrideCount
        // fields keep kOverrideNotSet.
        for (int field = 0; field < kTransientOverrideCount; ++field)
            EXPECT_EQ(overrides.Get(field), field == c.field ? 0 : kOverrideNotSet) << "override " << field;
    }
}

// Other programs send and receive the bare numbers, so the names must keep them.
TEST(AgentProtocol, NumbersOtherProgramsUse) {
    // The numbers come in groups: reads 4 to 11, setting writes 12 to 15, override writes 20 to
    // 25, cycle requests 30 to 32, notices 40 to 43 and 50 to 51, and three window message ids.
    struct {
        uint32_t named, number;
    } cases[] = {{kGetVersionOriginal, 4},       {kGetVersionNew, 5},
                 {kGetActivity, 7},              {kGetProbeSecondsInterval, 8},
                 {kGetReAskSecondsInterval, 9},  {kGetProbeSecondsLast, 10},
                 {kGetReAskSecondsLast, 11},     {kSetProbeSecondsInterval, 12},
                 {kSetReAskSecondsInterval, 13}, {kSetProbeSecondsLast, 14},
                 {kSetReAskSecondsLast, 15},     {kSetAskBeforeProbe, 20},
                 {kSetConfirmBeforeDownload, 21}, {kSetConfirmBeforeInstall, 22},
                 {kSetBackgroundUpdate, 23},     {kSetInformFinish, 24},
                 {kSetRestartProcess, 25},       {kSetLifeCountdown, 30},
                 {kPerformUpdateCycle, 31},      {kJustDownloadInfoFile, 32},
                 {kNoticeFetchDescription, 40},  {kNoticeFetchFile, 41},
                 {kNoticeRunSetup, 42},          {kNoticeLoopEnded, 43},
                 {kNoticeMainWindow, 50},        {kNoticeAgentMessage, 51},
                 {wm_ShutDown, 0x463},           {wm_LocalMsg, 0x464},
                 {wm_AgentMsg, 0x465}};
    for (const auto& c : cases) EXPECT_EQ(c.named, c.number);
}

TEST(TransientOverrides, TextRoundTripAndPartialLists) {
    TransientOverrides overrides;
    overrides.Set(kConfirmBeforeDownload, 1);
    overrides.Set(kRestartProcess, 0);
    // Text lists all eight fields between '|' delimiters in field order, with 255 for any field
    // not set. Field 1 is kConfirmBeforeDownload at 1 and field 5 is kRestartProcess at 0.
    EXPECT_EQ(overrides.Text(), "|255|1|255|255|255|0|255|255|");
    TransientOverrides copy;
    copy.ApplyText(overrides.Text());
    EXPECT_EQ(copy.Text(), overrides.Text());
    // Missing and non-numeric fields keep their value; values are bytes; any delimiter works.
    copy.ApplyText("*1*x*257*");
    // The first character '*' serves as the delimiter. Field 0 becomes 1. "x" leaves field 1 at 1.
    // 257 is kept as a byte and becomes 1 in field 2. Fields 3 to 7 get no text and keep 255, 255,
    // 0, 255 and 255.
    EXPECT_EQ(copy.Text(), "|1|1|1|255|255|0|255|255|");
    EXPECT_TRUE(copy.AskBeforeProbe());
    // Switch prefers a set override to the key's value. Field 1 holds 1, so the answer is true
    // although the key says false. RestartProcess holds 0, so it answers false against a true key.
    EXPECT_TRUE(copy.Switch(kConfirmBeforeDownload, false));
    EXPECT_FALSE(copy.Switch(kRestartProcess, true));
    EXPECT_TRUE(copy.Switch(kBackgroundUpdate, true));  // 255: the key decides
}

TEST_F(AgentMessagesTest, MessageBoxFontFromTheSettingsFileWithDefaults) {
    // With no MsgBox entries in the settings file, the font reads fall back to "Tahoma", size 8
    // and character set 0.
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
    // The stub host counts quit requests and font settings, and keeps only the last trace text.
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
    // The last trace shows the count at 1 on the deciding fourth tick.
    EXPECT_EQ(host.last, " AutoUpdateTimerCount=1");
    EXPECT_EQ(host.fontSettings, 4) << "every tick sets the box font";
    EXPECT_EQ(decisions, (std::vector<bool>{false, false, false, true}));  // from -3: the fourth tick decides
}
