/*
 * Tests the update rules that need no network or files. UpdateCheckState runs the checks of an
 * UpdateChecks in a fixed order and returns the index of the first check that fails, or 6 when all
 * pass. It calls the ValidFor, SizeFits and ReAskDue callbacks only when their turn comes.
 * UpdateCheckReason, UpdateOfferText and FetchFailureMessage turn states and switches into the
 * texts shown or logged, and UpdateSizeFits compares an actual size with an announced one.
 */
#include "update/update_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(UpdateChecks, StateClimbsWhileChecksPassAndAsksOnlyWhatItNeeds) {
    // Everything passes; each case spoils one check.
    const auto passing = [](std::vector<std::string>* asked) {
        UpdateChecks c;
        c.Fetched = true;
        c.VersionOriginal = 10;
        c.StampChanged = true;
        // ReAskDue answers false, so once StampChanged is cleared only RequestedCheck can get past
        // the time test.
        c.ReAskDue = [asked] { asked->push_back("re-ask"); return false; };
        c.VersionNew = 11;
        c.ValidFor = [asked] { asked->push_back("valid"); return true; };
        c.SizeFits = [asked] { asked->push_back("size"); return true; };
        return c;
    };
    std::vector<std::string> asked;
    EXPECT_EQ(UpdateCheckState(passing(&asked)), 6);
    EXPECT_EQ(asked, (std::vector<std::string>{"valid", "size"})) << "a changed stamp settles the re-ask test";

    // A spoiled callback is replaced by one that records nothing, so it never shows in asked.
    // Callbacks before it still do, as valid does in the size case.
    const struct {
        const char* spoiled;
        std::function<void(UpdateChecks&)> spoil;
        int state;
        std::vector<std::string> asked;
    } cases[] = {
        {"not fetched", [](UpdateChecks& c) { c.Fetched = false; }, 0, {}},
        {"no installed version", [](UpdateChecks& c) { c.VersionOriginal = 0; }, 1, {}},
        {"same stamp, too early", [](UpdateChecks& c) { c.StampChanged = false; }, 2, {"re-ask"}},
        {"equal versions", [](UpdateChecks& c) { c.VersionNew = 10; }, 3, {}},
        {"not valid", [](UpdateChecks& c) { c.ValidFor = [] { return false; }; }, 4, {}},
        {"size", [](UpdateChecks& c) { c.SizeFits = [] { return false; }; }, 5, {"valid"}},
    };
    for (const auto& c : cases) {
        asked.clear();
        UpdateChecks checks = passing(&asked);
        c.spoil(checks);
        EXPECT_EQ(UpdateCheckState(checks), c.state) << c.spoiled;
        EXPECT_EQ(asked, c.asked) << c.spoiled;
    }
    // A user-requested check passes the time test even with the same stamp and no re-ask due.
    asked.clear();
    UpdateChecks requested = passing(&asked);
    requested.StampChanged = false;
    requested.RequestedCheck = true;
    EXPECT_EQ(UpdateCheckState(requested), 6);
}

TEST(UpdateChecks, ReasonsAndSizes) {
    const char* reasons[] = {"Error downloading .INFO file", "Error reading .ORIGINAL file", "Too early for retesting",
                             "New version is not higher then old version", "\"Valid for version\" mismatch",
                             "Download file size error", "OK"};
    for (int state = 0; state <= 6; ++state) EXPECT_EQ(UpdateCheckReason(state), reasons[state]) << state;

    // A size fits when it lies less than 100 from the announced size. 1000099 and 999901 are 99
    // off and pass, while 1000100 and 999900 are 100 off and fail.
    EXPECT_TRUE(UpdateSizeFits(1000099, 1000000));
    EXPECT_FALSE(UpdateSizeFits(1000100, 1000000));
    EXPECT_TRUE(UpdateSizeFits(999901, 1000000));
    EXPECT_FALSE(UpdateSizeFits(999900, 1000000));
    // Nothing reachable reads as -1: an announced size of 0 to 98 passes.
    EXPECT_TRUE(UpdateSizeFits(-1, 98));
    EXPECT_FALSE(UpdateSizeFits(-1, 99));
    // The test expects false for INT64_MAX against -1, a pair whose difference lies outside
    // int64_t.
    EXPECT_FALSE(UpdateSizeFits(INT64_MAX, -1));
}

TEST(UpdateTexts, TheOfferFollowsTheConfirmationSwitches) {
    // PROG_NAME is replaced throughout the result, suffix included, as the s13 case shows.
    const OfferTexts texts{"PROG_NAME 2.0 is out.", " [s12]", " [s13 PROG_NAME]", " [s18]", " [s19]"};
    const struct {
        bool confirmInstall, downloadForce;
        const char* text;
    } cases[] = {
        {false, false, "App 2.0 is out. [s12]"},
        {true, false, "App 2.0 is out. [s13 App]"},
        {false, true, "App 2.0 is out. [s18]"},
        {true, true, "App 2.0 is out. [s19]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateOfferText(texts, c.confirmInstall, c.downloadForce, "App"), c.text)
            << c.confirmInstall << c.downloadForce;
}

TEST(UpdateTexts, AFailedFetchSaysWhereItLooked) {
    const std::string s3 = "File Download Aborted!", s4 = "File not Found!", s5 = "Unable to Download File!";
    // An aborted fetch gives s3 alone. Otherwise the location comes first, then two <P> tags, then
    // s5 for an http address or s4 for a drive or UNC path.
    EXPECT_EQ(FetchFailureMessage("http://example.com/up/setup.exe", true, s3, s4, s5), s3);
    EXPECT_EQ(FetchFailureMessage("http://example.com/up/setup.exe", false, s3, s4, s5),
              "http://example.com/up/setup.exe<P><P>" + s5);
    EXPECT_EQ(FetchFailureMessage("C:\\up\\setup.exe", false, s3, s4, s5), "C:\\up\\setup.exe<P><P>" + s4);
    EXPECT_EQ(FetchFailureMessage("\\\\server\\up\\setup.exe", false, s3, s4, s5),
              "\\\\server\\up\\setup.exe<P><P>" + s4);
}
