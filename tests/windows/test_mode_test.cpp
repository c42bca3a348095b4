// Test mode read from the registry: on only with TestMode "1" and today's date, its location
// taken along, and read again only when forced or after a pause.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "foundation/date_time_win32.h"
#include "saved_registry_value.h"
#include "update/test_mode_win32.h"

namespace {

constexpr char kKey[] = "Software\\Brindle\\Vellum\\AutoUpdate";

TEST(CheckTestModeTest, OnForTodayOnlyAndReadWhenForcedOrDue) {
    SavedRegistryValue mode(kKey, "TestMode"), date(kKey, "TestModeDate"), location(kKey, "TestModeURL");
    const std::string today = DateText(LocalTimeNow());
    mode.Set("1");
    date.Set(today);
    location.Set("\\\\server\\publication");

    AgentState state;
    EXPECT_TRUE(CheckTestMode(state, true));
    EXPECT_EQ(state.TestLocation, "\\\\server\\publication");

    // Yesterday's date: off, but an unforced check right after the last one reads nothing.
    date.Set(DateText(LocalTimeNow() - kSecondsPerDay));
    EXPECT_TRUE(CheckTestMode(state, false));
    EXPECT_FALSE(CheckTestMode(state, true));
    // The last read more than 30 s ago (as the tick count goes): read again.
    date.Set(today);
    state.LastTestModeRead = GetTickCount() - 30001;
    EXPECT_TRUE(CheckTestMode(state, false));

    for (const char* value : {"0", "01", ""}) {
        mode.Set(value);
        EXPECT_FALSE(CheckTestMode(state, true)) << '"' << value << '"';
    }
    mode.Remove();
    date.Remove();
    location.Remove();
    EXPECT_FALSE(CheckTestMode(state, true)) << "missing values read as test mode off";
    EXPECT_EQ(state.TestLocation, "");
}

}  // namespace
