/*
 * Tests how the agent's settings, read from two INI files plus overrides, set the update-check
 * state and the values one update cycle uses. The fixture writes keys into an in-memory store,
 * under the settings file's OriginalSetup section or the description file's NewSetup section.
 * State builds a fresh AgentSettings over the store, the file paths and the overrides on each
 * call, so every key written before a call is seen. It then reduces UpdateChecksFor to a number
 * with UpdateCheckState.
 */
#include "update/cycle_settings.h"

#include <gtest/gtest.h>

#include "map_ini_store.h"

namespace {

class CycleSettingsTest : public testing::Test {
protected:
    void Settings(const char* key, const std::string& value) { store.values[{files.SettingsPath, "OriginalSetup", key}] = value; }
    void Description(const char* key, const std::string& value) {
        store.values[{files.DescriptionPath, "NewSetup", key}] = value;
    }
    // now defaults to 1000; the callback only counts its calls in sizeQueries and always answers
    // true.
    int State(bool requested, int64_t now = 1000) {
        AgentSettings settings(store, files, overrides);
        return UpdateCheckState(UpdateChecksFor(settings, true, requested, now, [this] {
            ++sizeQueries;
            return true;
        }));
    }

    MapIniStore store;
    AgentFiles files = AgentFilesFor("C:\\Agent\\", "product.info");
    TransientOverrides overrides;
    int sizeQueries = 0;
};

}  // namespace

TEST_F(CycleSettingsTest, ChecksOnTheTwoFiles) {
    Settings("VersionOriginal", "100");
    Settings("Stamp", "7");
    Description("Stamp", "7");
    Description("VersionNew", "101");
    EXPECT_EQ(State(false), 2) << "the same publication, no re-ask interval";
    EXPECT_EQ(State(true), 6) << "the user asked";
    // Of the two calls above, only one reached the callback.
    EXPECT_EQ(sizeQueries, 1);

    Settings("ReAskSecondsInterval", "100");
    Settings("ReAskSecondsLast", "900");
    // The last re-ask at 900 plus the interval of 100 is 1000: at now 1000 the state is still 2,
    // and only from 1001 on is it 6.
    EXPECT_EQ(State(false, 1000), 2);
    EXPECT_EQ(State(false, 1001), 6) << "the re-ask time has passed";

    Description("Stamp", "8");
    Description("ValidVersions", "99,100");
    EXPECT_EQ(State(false), 6);
    Description("ValidVersions", "99, 100");  // as written: " 100" is not "100"
    EXPECT_EQ(State(false), 4);
    Description("VersionNew", "100");
    EXPECT_EQ(State(false), 3);
    Settings("VersionOriginal", "0");
    EXPECT_EQ(State(false), 1);
}

TEST_F(CycleSettingsTest, TheCycleReadsItsValuesWithOverridesAndDefaultTexts) {
    Description("DownloadURL_UPDATE", "http://example.com/up");
    Description("NameOfUpdateFile", "setup.exe");
    Description("ProgramName", "App");
    Description("ShutDownMethod", "Using WM_QUIT");
    Description("VersionNew", "5");
    Description("RequestConfirmationBeforeDownload", "1");
    Description("RestartProcess", "1");
    // This key is read from the settings file's AutoUpdate section, not from the description.
    store.values[{files.SettingsPath, "AutoUpdate", "s11"}] = "Offer";
    overrides.Set(kConfirmBeforeDownload, 0);  // the override beats the description's "1"
    AgentSettings settings(store, files, overrides);
    const UpdateCycleSettings cycle = ReadUpdateCycleSettings(settings);
    EXPECT_EQ(cycle.DownloadURL_UPDATE, "http://example.com/up");
    EXPECT_EQ(cycle.NameOfUpdateFile, "setup.exe");
    EXPECT_EQ(cycle.ProgramName, "App");
    EXPECT_EQ(cycle.ShutDownMethod, "Using WM_QUIT");
    EXPECT_EQ(cycle.VersionNew, 5);
    EXPECT_FALSE(cycle.RequestConfirmationBeforeDownload);
    EXPECT_TRUE(cycle.RestartProcess);
    EXPECT_FALSE(cycle.BackgroundUpdate);
    EXPECT_EQ(cycle.Offer.s11, "Offer");
    // s14 is never set, so it reads as AutoUpdateDefault's text.
    EXPECT_EQ(cycle.s14, AutoUpdateDefault("s14"));
}
