// The agent's settings file and update description: paths, every key with its default, the
// number and switch readings, the overrides, the writes and the version rules.
#include "settings/agent_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "foundation/date_time.h"
#include "foundation/text_utils.h"
#include "map_ini_store.h"
#include "settings/version_rules.h"

namespace {

// These are the two paths AgentFilesFor builds in the fixture. The settings name is "upd.info" up
// to its first dot, followed by ".original". The description keeps its own name.
const char kSettings[] = "C:\\Product\\upd.original";
const char kDescription[] = "C:\\Product\\upd.info";

class AgentSettingsTest : public testing::Test {
protected:
    std::string& Settings(const std::string& section, const std::string& key) {
        return store.values[{kSettings, section, key}];
    }
    std::string& Description(const std::string& section, const std::string& key) {
        return store.values[{kDescription, section, key}];
    }

    MapIniStore store;
    TransientOverrides overrides;
    // The overrides object is handed to the settings, so the switch reads in these tests see every
    // change a test makes to it.
    AgentSettings settings{store, AgentFilesFor("C:\\Product", "upd.info"), overrides};
};

using Reader = std::function<std::string(AgentSettings&)>;
// Text, Num and Switch turn member readers of different return types into one string-returning
// Reader, so a single table can check them all. Num renders the number with IntText. Switch
// renders "on" or "off".
Reader Text(std::string (AgentSettings::*read)()) {
    return [read](AgentSettings& s) { return (s.*read)(); };
}
template <typename Number>
Reader Num(Number (AgentSettings::*read)()) {
    return [read](AgentSettings& s) { return IntText((s.*read)()); };
}
Reader Switch(bool (AgentSettings::*read)()) {
    return [read](AgentSettings& s) { return std::string((s.*read)() ? "on" : "off"); };
}

// One row per key: the file and section it lives in, its default, a value to write and what that
// value reads back as.
struct Key {
    bool inSettings;  // else the update description
    const char* section;
    const char* key;
    const char* missing;  // what a missing key reads as
    const char* written;  // a value to write
    const char* read;     // what that value reads as
    Reader reader;
};

const Key kKeys[] = {
    {true, "OriginalSetup", "ProbeSecondsInterval", "0", "-1", "-1", Num(&AgentSettings::ProbeSecondsInterval)},
    {true, "OriginalSetup", "ProbeSecondsLast", "0", "3911234567", "3911234567", Num(&AgentSettings::ProbeSecondsLast)},
    {true, "OriginalSetup", "ReAskSecondsInterval", "0", "86400", "86400", Num(&AgentSettings::ReAskSecondsInterval)},
    {true, "OriginalSetup", "ReAskSecondsLast", "0", "45000", "45000", Num(&AgentSettings::ReAskSecondsLast)},
    {true, "OriginalSetup", "VersionOriginal", "0", "4294967301", "5", Num(&AgentSettings::VersionOriginal)},
    {true, "OriginalSetup", "Stamp", "0", "-7", "-7", Num(&AgentSettings::SettingsStamp)},
    {true, "OriginalSetup", "ProgramName", "", "Sample", "Sample", Text(&AgentSettings::SettingsProgramName)},
    {true, "Directories", "TargetDir", "", "C:\\P", "C:\\P", Text(&AgentSettings::TargetDir)},
    {true, "Directories", "SharedDir", "", "C:\\S", "C:\\S", Text(&AgentSettings::SharedDir)},
    {true, "Directories", "AuxiliaryDir", "", "C:\\A", "C:\\A", Text(&AgentSettings::AuxiliaryDir)},
    {true, "UnInstall", "StartUpLink", "", "C:\\s.lnk", "C:\\s.lnk", Text(&AgentSettings::StartUpLink)},
    {true, "UnInstall", "CheckforNewUpdateLink", "", "C:\\c.lnk", "C:\\c.lnk",
     Text(&AgentSettings::CheckforNewUpdateLink)},
    {true, "MsgBox", "BtnText", "|&OK|&Cancel|&Yes|&No|&Abort|&Retry|&Ignore|", "|OK|Abbrechen|", "|OK|Abbrechen|",
     Text(&AgentSettings::MsgBoxBtnText)},
    {true, "MsgBox", "Error", "Error", "Fehler", "Fehler", Text(&AgentSettings::MsgBoxError)},
    {true, "MsgBox", "Confirm", "Confirm", "Frage", "Frage", Text(&AgentSettings::MsgBoxConfirm)},
    {true, "MsgBox", "Attention", "Attention", "Achtung", "Achtung", Text(&AgentSettings::MsgBoxAttention)},
    {true, "MsgBox", "CharSet", "0", "177", "177", Num(&AgentSettings::MsgBoxCharSet)},
    {true, "MsgBox", "FontName", "Tahoma", "Arial", "Arial", Text(&AgentSettings::MsgBoxFontName)},
    {true, "MsgBox", "FontSize", "8", "10", "10", Num(&AgentSettings::MsgBoxFontSize)},
    {false, "NewSetup", "DownloadURL_UPDATE", "", "http://u/", "http://u/", Text(&AgentSettings::DownloadURL_UPDATE)},
    {false, "NewSetup", "NameOfUpdateFile", "", "new.exe", "new.exe", Text(&AgentSettings::NameOfUpdateFile)},
    {false, "NewSetup", "SizeOfUpdateFile", "0", "5000000000", "5000000000", Num(&AgentSettings::SizeOfUpdateFile)},
    {false, "NewSetup", "RequestConfirmationBeforeDownload", "off", "1", "on",
     Switch(&AgentSettings::RequestConfirmationBeforeDownload)},
    {false, "NewSetup", "RequestConfirmationBeforeDownloadForce", "off", "1", "on",
     Switch(&AgentSettings::RequestConfirmationBeforeDownloadForce)},
    {false, "NewSetup", "RequestConfirmationBeforeInstall", "off", "1", "on",
     Switch(&AgentSettings::RequestConfirmationBeforeInstall)},
    {false, "NewSetup", "RequestConfirmationBeforeInstallForce", "off", "1", "on",
     Switch(&AgentSettings::RequestConfirmationBeforeInstallForce)},
    {false, "NewSetup", "BackgroundUpdate", "off", "1", "on", Switch(&AgentSettings::BackgroundUpdate)},
    {false, "NewSetup", "ShutDownMethod", "", "KillProcess", "KillProcess", Text(&AgentSettings::ShutDownMethod)},
    {false, "NewSetup", "RestartProcess", "off", "1", "on", Switch(&AgentSettings::RestartProcess)},
    {false, "NewSetup", "InformFinish", "off", "1", "on", Switch(&AgentSettings::InformFinish)},
    {false, "NewSetup", "RunningProcess", "", "<TargetDir>\\a.exe", "<TargetDir>\\a.exe",
     Text(&AgentSettings::RunningProcess)},
    {false, "NewSetup", "ProgramName", "", "Sample 2", "Sample 2", Text(&AgentSettings::DescriptionProgramName)},
    {false, "NewSetup", "VersionNew", "0", "-2", "-2", Num(&AgentSettings::VersionNew)},
    {false, "NewSetup", "Stamp", "0", "2147483648", "-2147483648", Num(&AgentSettings::DescriptionStamp)},
    {false, "NewSetup", "ValidVersions", "", "100, 101", "100, 101", Text(&AgentSettings::ValidVersions)},
    {false, "NewSetup", "RemoveStartUpShortcut", "off", "1", "on", Switch(&AgentSettings::RemoveStartUpShortcut)},
    {false, "NewSetup", "RemoveCheckForNewUpdateShortcut", "off", "1", "on",
     Switch(&AgentSettings::RemoveCheckForNewUpdateShortcut)},
    {false, "General", "AutoInform", "0", "1", "1", Num(&AgentSettings::AutoInform)},
    {false, "AutoInform", "DownloadURL_INFORM", "", "http://i/", "http://i/", Text(&AgentSettings::DownloadURL_INFORM)},
    {false, "AutoInform", "NameOfInformFile", "", "news.txt", "news.txt", Text(&AgentSettings::NameOfInformFile)},
    {false, "AutoInform", "SizeOfInformFile", "0", "1234", "1234", Num(&AgentSettings::SizeOfInformFile)},
    {false, "AutoInform", "AutoInformW", "360", "500", "500", Num(&AgentSettings::AutoInformW)},
    {false, "AutoInform", "AutoInformH", "360", "400", "400", Num(&AgentSettings::AutoInformH)},
};

}  // namespace

// Only the part after the last '/' or '\\' is used, and it is cut at its first dot. A name with no
// dot keeps its whole text, and ".info" leaves an empty name. In every case ".original" is
// appended, so the dotted folder in the Windows path plays no part.
TEST(SettingsFileName, DescriptionNameUpToItsFirstDot) {
    struct {
        const char* recorded;
        const char* settings;
    } cases[] = {{"productupdate.info", "productupdate.original"},
                 {"product.new.info", "product.original"},
                 {"update", "update.original"},
                 {"http://updates.example/app/upd.v2.ini", "upd.original"},  // only the file-name part
                 {"C:\\dotted.folder\\upd.info", "upd.original"},
                 {".info", ".original"}};
    for (const auto& c : cases) EXPECT_EQ(SettingsFileNameFor(c.recorded), c.settings) << c.recorded;
}

TEST(SettingsFileName, PathsInTheAgentFolder) {
    for (const char* folder : {"C:\\Product", "C:\\Product\\"}) {
        // A folder is accepted with or without its trailing backslash and always ends up with
        // exactly one. The description file keeps the full name taken from the URL, dots included.
        AgentFiles files = AgentFilesFor(folder, "http://u.example/p/product.new.info");
        EXPECT_EQ(files.AgentFolder, "C:\\Product\\");
        EXPECT_EQ(files.SettingsPath, "C:\\Product\\product.original");
        EXPECT_EQ(files.DescriptionPath, "C:\\Product\\product.new.info");
    }
}

TEST_F(AgentSettingsTest, EveryKeyReadsItsDefaultWhenMissingAndItsValueWhenWritten) {
    for (const Key& k : kKeys) {
        SCOPED_TRACE(k.key);
        // The missing-key check runs before the value is seeded, because seeding creates the
        // entry.
        EXPECT_EQ(k.reader(settings), k.missing);
        (k.inSettings ? Settings(k.section, k.key) : Description(k.section, k.key)) = k.written;
        EXPECT_EQ(k.reader(settings), k.read);
    }
    // Reading a missing key returns the default without storing it, so not one write reaches the
    // store through these reads.
    EXPECT_EQ(store.writes, 0) << "reading writes nothing";
}

// A number is accepted only as an optional '-' followed by decimal digits that fit in int64.
// Letters, trailing text, exponents, hex, a lone '-' and overflow all fall back to that key's own
// default: 0 for the interval and 360 for the width. The full int64 range, both ends included,
// reads as written.
TEST_F(AgentSettingsTest, NumbersThatAreNotSignedDecimalsReadAsTheDefault) {
    struct {
        const char* text;
        int64_t interval;  // ProbeSecondsInterval, default 0
        int64_t width;     // AutoInformW, default 360
    } cases[] = {{"letters", 0, 360},
                 {"12abc", 0, 360},
                 {"1e3", 0, 360},
                 {"0x10", 0, 360},
                 {"-", 0, 360},
                 {"9223372036854775808", 0, 360},  // one past the largest
                 {"9223372036854775807", INT64_MAX, INT64_MAX},
                 {"-9223372036854775808", INT64_MIN, INT64_MIN},
                 {"-1", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings("OriginalSetup", "ProbeSecondsInterval") = c.text;
        Description("AutoInform", "AutoInformW") = c.text;
        EXPECT_EQ(settings.ProbeSecondsInterval(), c.interval);
        EXPECT_EQ(settings.AutoInformW(), c.width);
    }
}

// A switch is on only for the exact text "1". A leading zero, a plus sign, a decimal point, other
// numbers, words and empty text are all off.
TEST_F(AgentSettingsTest, SwitchesAreOnOnlyForExactlyOne) {
    struct {
        const char* text;
        bool on;
    } cases[] = {{"1", true}, {"01", false}, {"+1", false}, {"1.0", false}, {"2", false},
                 {"true", false}, {"-1", false}, {"0", false}, {"", false}};
    for (const Key& k : kKeys) {
        // Only the switch rows have the default "off". All of them live in the update description,
        // so they are seeded through Description.
        if (k.missing != std::string("off")) continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.key) + "=" + c.text);
            Description(k.section, k.key) = c.text;
            EXPECT_EQ(k.reader(settings), c.on ? "on" : "off");
        }
    }
}

// Each override-backed switch is paired with its key and override field. The two Force keys answer
// to kForceDownloadNotice and kForceInstallNotice.
TEST_F(AgentSettingsTest, AnOverrideThatIsSetBeatsTheUpdateDescription) {
    struct {
        bool (AgentSettings::*read)();
        const char* key;
        TransientOverride field;
    } switches[] = {
        {&AgentSettings::RequestConfirmationBeforeDownload, "RequestConfirmationBeforeDownload",
         kConfirmBeforeDownload},
        {&AgentSettings::RequestConfirmationBeforeInstall, "RequestConfirmationBeforeInstall", kConfirmBeforeInstall},
        {&AgentSettings::BackgroundUpdate, "BackgroundUpdate", kBackgroundUpdate},
        {&AgentSettings::InformFinish, "InformFinish", kInformFinish},
        {&AgentSettings::RestartProcess, "RestartProcess", kRestartProcess},
        {&AgentSettings::RequestConfirmationBeforeDownloadForce, "RequestConfirmationBeforeDownloadForce",
         kForceDownloadNotice},
        {&AgentSettings::RequestConfirmationBeforeInstallForce, "RequestConfirmationBeforeInstallForce",
         kForceInstallNotice},
    };
    // An override of 0 forces off and 1 forces on, whatever the key says. Only 255 lets the key
    // decide. Any other byte, such as 2 or 254, reads as off even against a key of "1".
    struct {
        uint8_t override;
        const char* key;
        bool on;
    } cases[] = {{0, "1", false},   {1, "0", true},   {1, "", true},     {255, "1", true},
                 {255, "0", false}, {2, "1", false},  {254, "1", false}};
    for (const auto& s : switches) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(s.key) + "=" + c.key + " override " + std::to_string(c.override));
            // The overrides are reset for every case, so each case sees only its own override.
            overrides = TransientOverrides();
            overrides.Set(s.field, c.override);
            Description("NewSetup", s.key) = c.key;
            EXPECT_EQ((settings.*s.read)(), c.on);
        }
    }
}

TEST_F(AgentSettingsTest, OverridesLeaveTheSwitchesWithoutOneAlone) {
    // Every override is set to 0, which would turn any override-backed switch off. The three reads
    // below still follow the description, so these keys have no override field.
    for (int field = 0; field < kTransientOverrideCount; ++field) overrides.Set(field, 0);
    Description("NewSetup", "RemoveStartUpShortcut") = "1";
    Description("NewSetup", "RemoveCheckForNewUpdateShortcut") = "1";
    Description("NewSetup", "ShutDownMethod") = "CloseWindow";
    EXPECT_TRUE(settings.RemoveStartUpShortcut());
    EXPECT_TRUE(settings.RemoveCheckForNewUpdateShortcut());
    EXPECT_EQ(settings.ShutDownMethod(), "CloseWindow");
    // The question before a probe has no key: only its override counts, and only as 1.
    EXPECT_FALSE(settings.AskBeforeProbe());
    overrides.Set(kAskBeforeProbe, 1);
    EXPECT_TRUE(settings.AskBeforeProbe());
}

// Texts are cut to 10240 characters. A value of exactly 10240 characters comes back whole. The
// limit applies to plain setting texts and to AutoUpdate texts alike.
TEST_F(AgentSettingsTest, TextsAreCutAt10240Characters) {
    Settings("Directories", "TargetDir") = std::string(12000, 'x');
    Settings("AutoUpdate", "s14") = std::string(10240, 'y');
    EXPECT_EQ(settings.TargetDir(), std::string(10240, 'x'));
    EXPECT_EQ(settings.AutoUpdateText("s14"), std::string(10240, 'y'));
}

// AutoUpdateText returns the file's value when the key is present and keeps its markup untouched.
// When the key is missing, it returns the caller's default if one is given, and otherwise the
// built-in text from AutoUpdateDefault, which may be empty.
TEST_F(AgentSettingsTest, AutoUpdateTextsWithTheirDefaults) {
    struct {
        const char* key;
        const char* builtIn;
    } cases[] = {{"s2", ""},
                 {"s3", "File Download Aborted!"},
                 {"s4", "File not Found!"},
                 {"s5", "Unable to Download File!"},
                 {"s11", ""},
                 {"s24", ""},
                 {"s31", "Downloading INFO File..."},
                 {"s32", "Downloading UPDATE File..."},
                 {"s33", "Downloading INFORM File..."},
                 {"s34", "New Version"},
                 {"s35", "Download"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AutoUpdateDefault(c.key), c.builtIn);
        EXPECT_EQ(settings.AutoUpdateText(c.key), c.builtIn);
        EXPECT_EQ(settings.AutoUpdateText(c.key, "caller's"), "caller's");
        Settings("AutoUpdate", c.key) = "<B>PROG_NAME</B> written";
        EXPECT_EQ(settings.AutoUpdateText(c.key), "<B>PROG_NAME</B> written");
        EXPECT_EQ(settings.AutoUpdateText(c.key, "caller's"), "<B>PROG_NAME</B> written");
    }
    EXPECT_EQ(AutoUpdateDefault("S34"), "New Version");  // keys in any letter case, as in the file
}

// The plain number setters store the decimal text and return true. They write no "__" companion
// key.
TEST_F(AgentSettingsTest, NumberWritesAndTheTimeKeysWithTheirDateTimeText) {
    struct {
        bool (AgentSettings::*write)(int64_t);
        const char* key;
    } numbers[] = {{&AgentSettings::SetProbeSecondsInterval, "ProbeSecondsInterval"},
                   {&AgentSettings::SetReAskSecondsInterval, "ReAskSecondsInterval"},
                   {&AgentSettings::SetVersionOriginal, "VersionOriginal"},
                   {&AgentSettings::SetSettingsStamp, "Stamp"}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.key);
        EXPECT_TRUE((settings.*n.write)(-42));
        EXPECT_EQ(Settings("OriginalSetup", n.key), "-42");
        EXPECT_EQ(store.values.count({kSettings, "OriginalSetup", std::string("__") + n.key}), 0u);
    }
    EXPECT_EQ(settings.VersionOriginal(), -42);
    EXPECT_EQ(settings.SettingsStamp(), -42);

    // This time is built from calendar fields with TimeValueOf, so the companion text below can be
    // checked against the same fields.
    const int64_t time = TimeValueOf({2026, 12, 7, 19, 54, 44});
    struct {
        bool (AgentSettings::*write)(int64_t);
        int64_t (AgentSettings::*read)();
        const char* key;
    } times[] = {{&AgentSettings::SetProbeSecondsLast, &AgentSettings::ProbeSecondsLast, "ProbeSecondsLast"},
                 {&AgentSettings::SetReAskSecondsLast, &AgentSettings::ReAskSecondsLast, "ReAskSecondsLast"}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.key);
        const int writesBefore = store.writes;
        EXPECT_TRUE((settings.*t.write)(time));
        // The time setters store both the number and its "__" date-time text, yet count as a
        // single store write.
        EXPECT_EQ(store.writes, writesBefore + 1) << "the number and its text are one write";
        EXPECT_EQ(Settings("OriginalSetup", t.key), IntText(time));
        EXPECT_EQ(Settings("OriginalSetup", std::string("__") + t.key), "07-DEC-2026 19:54:44");
        EXPECT_EQ((settings.*t.read)(), time);
    }
    // Nothing goes to the update description.
    for (const auto& [where, value] : store.values) EXPECT_EQ(std::get<0>(where), kSettings);

    // With failWrites set, both kinds of setter return false. The value already stored is left as
    // it was, as the read of the earlier time shows.
    store.failWrites = true;
    EXPECT_FALSE(settings.SetProbeSecondsLast(time + 1));
    EXPECT_FALSE(settings.SetVersionOriginal(9));
    EXPECT_EQ(settings.ProbeSecondsLast(), time);
}

TEST(TransientOverrides, TextRoundTripOfEveryKindOfValue) {
    TransientOverrides overrides;
    // The 7 shows that any byte round-trips through the text, not just 0, 1 and 255.
    const uint8_t values[] = {1, 0, 255, 1, 0, 7, 255, 1};
    for (int field = 0; field < kTransientOverrideCount; ++field) overrides.Set(field, values[field]);
    EXPECT_EQ(overrides.Text(), "|1|0|255|1|0|7|255|1|");
    TransientOverrides copy;
    copy.ApplyText(overrides.Text());
    for (int field = 0; field < kTransientOverrideCount; ++field) EXPECT_EQ(copy.Get(field), values[field]);
    // Fields outside the eight are never stored and read as not set.
    copy.Set(8, 0);
    copy.Set(-1, 0);
    // Set ignores field indexes outside 0 to 7, Get reports them as kOverrideNotSet, and Text
    // still lists only the eight fields.
    EXPECT_EQ(copy.Get(8), kOverrideNotSet);
    EXPECT_EQ(copy.Get(-1), kOverrideNotSet);
    EXPECT_EQ(copy.Text(), overrides.Text());
}

// An update applies only when the installed version is positive and the offered one is higher. In
// addition, ValidVersions must be empty or hold the installed version as a whole comma-separated
// entry. Blanks are compared as written, so " 101" does not match.
TEST(UpdateRules, VersionAndValidity) {
    struct {
        int32_t original, offered;
        const char* validVersions;
        bool applies;
    } cases[] = {
        {5, 5, "", false},             // equal is not newer
        {5, 6, "", true},
        {5, 4, "", false},
        {0, 6, "", false},             // nothing installed (or no settings file)
        {-3, 6, "", false},
        {-3, -2, "", false},
        {101, 102, "100,101", true},
        {101, 102, ",101", true},      // ",,101," holds ",101,"
        {101, 102, "101,", true},
        {101, 102, "100, 101", false},  // blanks are not removed
        {101, 102, " 101", false},
        {101, 102, "1011,2101", false},  // whole entries only
        {101, 102, "100", false},
        {1, 2147483647, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.original) + " -> " + std::to_string(c.offered) + " [" + c.validVersions + "]");
        EXPECT_EQ(UpdateApplies(c.original, c.offered, c.validVersions), c.applies);
    }
    // An empty list admits any installed version, even a negative one.
    EXPECT_TRUE(ValidVersionsAdmit("", -7));
}

// Offering again is allowed when the description stamp is above the settings stamp, or when the
// user asked. It is also allowed when the interval is positive and now is strictly past last plus
// interval. A due time beyond INT64_MAX never arrives. With interval INT64_MAX and last -10, the
// due time is INT64_MAX - 10, which now passes.
TEST(UpdateRules, ReAsk) {
    struct {
        int32_t descriptionStamp, settingsStamp;
        int64_t interval, last, now;
        bool user;
        bool again;
    } cases[] = {
        {2, 1, 0, 0, 0, false, true},          // a new publication
        {1, 1, 0, 0, 1000000, false, false},   // the same one, re-asking off
        {1, 1, -5, 0, 1000000, false, false},
        {1, 1, 10, 100, 110, false, false},    // not yet: strictly after
        {1, 1, 10, 100, 111, false, true},
        {1, 1, 0, 0, 0, true, true},           // the user asked
        {1, 1, 10, INT64_MAX - 5, INT64_MAX, false, false},  // a due time past the range never comes
        {1, 1, INT64_MAX, -10, INT64_MAX, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.descriptionStamp << "/" << c.settingsStamp << " " << c.interval << " "
                                        << c.last << " " << c.now << " " << c.user);
        ReAskInput input{c.descriptionStamp, c.settingsStamp, c.interval, c.last, c.now, c.user};
        EXPECT_EQ(MayOfferAgain(input), c.again);
    }
}

TEST_F(AgentSettingsTest, RulesOnTheFiles) {
    // With no settings file, VersionOriginal reads 0, and no offered version can apply to it.
    EXPECT_FALSE(settings.UpdateApplies()) << "a missing settings file has version 0";
    Settings("OriginalSetup", "VersionOriginal") = "101";
    Description("NewSetup", "VersionNew") = "102";
    Description("NewSetup", "ValidVersions") = ",101";
    EXPECT_TRUE(settings.UpdateApplies());
    Description("NewSetup", "ValidVersions") = "100, 101";
    EXPECT_FALSE(settings.UpdateApplies());

    Settings("OriginalSetup", "Stamp") = "7";
    Description("NewSetup", "Stamp") = "7";
    Settings("OriginalSetup", "ReAskSecondsInterval") = "60";
    Settings("OriginalSetup", "ReAskSecondsLast") = "1000";
    // With last 1000 and interval 60 the due time is 1060. Now must exceed it, so 1060 is refused
    // and 1061 is allowed. A user request or a description stamp of 8 against 7 allows it at any
    // time.
    EXPECT_FALSE(settings.MayOfferAgain(1060, false));
    EXPECT_TRUE(settings.MayOfferAgain(1061, false));
    EXPECT_TRUE(settings.MayOfferAgain(1000, true));
    Description("NewSetup", "Stamp") = "8";
    EXPECT_TRUE(settings.MayOfferAgain(1000, false));
}
