/*
 * Tests the calendar arithmetic that counts time as signed seconds from midnight of 30 December
 * 1899, its inverse CalendarOf, the leap-year rules, and the texts built on it. Those texts are
 * day-month-year dates with English month abbreviations, date-times, and log stamps with two-digit
 * years. Round trips over chosen times, and over every day from 1896 to the end of 2104, check
 * that TimeValueOf and CalendarOf undo each other across the non-leap 1900 and 2100 and the leap
 * 2000.
 */
#include "foundation/date_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shorthand that turns a calendar time into its seconds count, with the time of day defaulting to
// midnight.
int64_t Value(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return TimeValueOf(CalendarTime{y, mo, d, h, mi, s});
}

TEST(DateTimeTest, KnownTimeValues) {
    EXPECT_EQ(Value(1899, 12, 30), 0);
    EXPECT_EQ(Value(1899, 12, 31), kSecondsPerDay);
    // The count goes below zero before the epoch rather than stopping there.
    EXPECT_EQ(Value(1899, 12, 29, 23, 59, 59), -1);
    // 1970-01-01 is day 25569 of this count, 2000-01-01 day 36526.
    EXPECT_EQ(Value(1970, 1, 1), 25569 * kSecondsPerDay);
    EXPECT_EQ(Value(2000, 1, 1), 36526 * kSecondsPerDay);
    EXPECT_EQ(Value(2024, 3, 7, 19, 54, 44), 45358 * kSecondsPerDay + 19 * 3600 + 54 * 60 + 44);
    // DaysFromCivil counts days from 1970-01-01, which is 25569 days after TimeValueOf's day 0.
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(1600, 3, 1), -135080);
}

TEST(DateTimeTest, RoundTrips) {
    const std::vector<CalendarTime> times = {
        {1899, 12, 30, 0, 0, 0},  {1899, 12, 29, 12, 0, 0}, {1800, 2, 28, 1, 2, 3},
        {1900, 2, 28, 23, 59, 59}, {1900, 3, 1, 0, 0, 0},   {2000, 2, 29, 6, 30, 0},
        {2024, 2, 29, 12, 0, 1},  {2024, 12, 31, 23, 59, 59}, {2038, 1, 19, 3, 14, 8},
        {2100, 3, 1, 0, 0, 0},    {9999, 12, 31, 23, 59, 59},
    };
    for (const CalendarTime& t : times) {
        SCOPED_TRACE(DateTimeText(TimeValueOf(t)));
        const CalendarTime back = CalendarOf(TimeValueOf(t));
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
    }
    // Every day over several leap cycles maps back to itself and follows the day before.
    int64_t previous = Value(1895, 12, 31);
    // Each value is 01:02:03 (3723 s) into its day, so the time fields are checked too. previous
    // holds the prior day's midnight, so each step must be exactly one day plus 3723 s from it,
    // and a skipped or repeated date fails.
    for (int64_t v = Value(1896, 1, 1) + 3723; v < Value(2105, 1, 1); v += kSecondsPerDay) {
        const CalendarTime t = CalendarOf(v);
        ASSERT_TRUE(IsValidCalendarTime(t)) << v;
        ASSERT_EQ(TimeValueOf(t), v);
        ASSERT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 3723);
        ASSERT_EQ(v - previous, kSecondsPerDay + 3723) << DateText(v);
        previous = v - 3723;
    }
}

TEST(DateTimeTest, LeapYears) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
    // Across a leap February the gap from the 28th to March 1 is two days; in 1900 it is one.
    EXPECT_EQ(Value(2024, 3, 1) - Value(2024, 2, 28), 2 * kSecondsPerDay);
    EXPECT_EQ(Value(1900, 3, 1) - Value(1900, 2, 28), kSecondsPerDay);
    EXPECT_EQ(Value(2001, 1, 1) - Value(2000, 1, 1), 366 * kSecondsPerDay);
    EXPECT_FALSE(IsValidCalendarTime({2023, 2, 29, 0, 0, 0}));
    EXPECT_TRUE(IsValidCalendarTime({2024, 2, 29, 0, 0, 0}));
    EXPECT_FALSE(IsValidCalendarTime({2024, 1, 1, 24, 0, 0}));
}

TEST(DateTimeTest, Texts) {
    EXPECT_EQ(DateText(Value(2024, 3, 7)), "07-MAR-2024");
    // The time of day is dropped, so 23:59:59 gives the same date.
    EXPECT_EQ(DateText(Value(2024, 3, 7, 23, 59, 59)), "07-MAR-2024");
    EXPECT_EQ(DateTimeText(Value(2026, 12, 7, 19, 54, 44)), "07-DEC-2026 19:54:44");
    EXPECT_EQ(DateTimeText(0), "30-DEC-1899 00:00:00");
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(DateTimeText(Value(999, 1, 5, 1, 2, 3)), "05-JAN-0999 01:02:03");
    const std::vector<std::string> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthAbbreviation(m), months[m - 1]);
    // Month numbers outside 1 to 12 give an empty text.
    EXPECT_EQ(MonthAbbreviation(0), "");
    EXPECT_EQ(MonthAbbreviation(13), "");
}

TEST(DateTimeTest, LogStamps) {
    const int64_t t = Value(2024, 3, 7, 9, 5, 4);
    // The order is day, month, two-digit year, then the time, with the first separator inside the
    // date and the second inside the time.
    EXPECT_EQ(LogStampText(t, "/", ":"), "07/03/24 09:05:04");
    EXPECT_EQ(LogStampText(t, ".", "."), "07.03.24 09.05.04");
    EXPECT_EQ(LogStampText(t, "-", ":"), "07-03-24 09:05:04");
    // Only the last two digits of the year show: 2000 gives 00 and 1999 gives 99.
    EXPECT_EQ(LogStampText(Value(2000, 12, 31, 23, 59, 59), "/", ":"), "31/12/00 23:59:59");
    EXPECT_EQ(LogStampText(Value(1999, 1, 1), "/", ":"), "01/01/99 00:00:00");
}

}  // namespace
