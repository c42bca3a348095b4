// Progress events reach both sinks in order, with a wait around each.
#include <gtest/gtest.h>

#include "ui/prog_bar.h"

// Position, Text and Done each wait 0 after calling the display sink. Text first waits
// DelayBeforeText, and Done waits its first argument before and its second after.
TEST(TProgBar, EventsReachTheSinksBetweenWaits) {
    std::vector<std::string> calls;
    {
        TProgBar bar(
            [&](int mode, int low, int high, int position, int step, const std::string& text) {
                calls.push_back("display " + std::to_string(mode) + " " + std::to_string(low) + " " +
                                std::to_string(high) + " " + std::to_string(position) + " " + std::to_string(step) +
                                " " + text);
            },
            [&](int ms) { calls.push_back("wait " + std::to_string(ms)); });
        bar.EventHandler = [&](TProgBar&, int kind, int value, int total, const std::string& text) {
            calls.push_back("event " + std::to_string(kind) + " " + std::to_string(value) + " " +
                            std::to_string(total) + " " + text);
        };
        bar.DelayBeforeText = 7;
        bar.Position(3, 11);
        bar.FileName("setup.exe");
        bar.Text("12 KB/s");
        bar.Done(100, 200);
        calls.push_back("--");
    }  // destruction reports done once more
    // Position(3, 11) shows as display mode 0 with range 0 to 11, position 3 and step 1, and Text
    // shows as mode 1. FileName reaches only the event handler. The destructor repeats Done with
    // zero waits.
    std::vector<std::string> expected = {
        "wait 0", "event 1 3 11 ", "display 0 0 11 3 1 ", "wait 0",
        "event 5 0 0 setup.exe", "wait 0",
        "wait 7", "event 2 0 0 12 KB/s", "display 1 0 0 0 0 12 KB/s", "wait 0",
        "wait 100", "wait 0", "event 3 0 0 ", "display 0 0 0 0 1 ", "wait 0", "wait 200",
        "--",
        "wait 0", "wait 0", "event 3 0 0 ", "display 0 0 0 0 1 ", "wait 0", "wait 0",
    };
    EXPECT_EQ(calls, expected);
}

TEST(TProgBar, WithoutSinksStillWaits) {
    int waits = 0;
    // With no display sink, Position and Text still make two waits each, for four in all.
    TProgBar bar(nullptr, [&](int) { ++waits; });
    bar.Position(1, 2);
    bar.Text("x");
    EXPECT_EQ(waits, 4);
}

TEST(ActivityCounter, CyclesThroughSixPositionsAcrossTransfers) {
    ActivityCounter counter;
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) seen.push_back(counter.Next());
    // The counter starts at 1 and wraps from 5 back to 0, giving six positions.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
}
