/*
 * Converts between calendar fields and time values (seconds since 1899-12-30 00:00) by way of a
 * day count since 1970-01-01, and builds the date texts from them. DaysFromCivil and CivilFromDays
 * do the calendar work; kEpochDays moves the day count to the 1899 origin; TimeValueOf and
 * CalendarOf add or split the seconds of the day.
 */
#include "foundation/date_time.h"

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

// 1970-01-01 lies this many days after 1899-12-30.
constexpr int64_t kEpochDays = 25569;

// Division that rounds towards minus infinity, where C++ rounds towards zero. For example -7 / 2
// gives q = -3 with remainder -1; the signs differ, so the result is -4.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::string Two(int value) {
    return IntZeroPad(value, 2);
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

bool IsValidCalendarTime(const CalendarTime& time) {
    return time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour < 24 &&
           time.minute >= 0 && time.minute < 60 && time.second >= 0 && time.second < 60;
}

// Howard Hinnant's days_from_civil / civil_from_days: eras of 400 years starting in March.
int64_t DaysFromCivil(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    // Counts days from 1 March, so that a leap day falls at the end of the year. March gives
    // (153*0+2)/5 = 0 and January gives (153*10+2)/5 = 306.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 Gregorian years. Subtracting 719468 moves the origin
    // from 0000-03-01 to 1970-01-01; for 1970-01-01, y = 1969, era = 4 and dayOfEra = 135080, and
    // 4*146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the next calendar year, because the March-based year starts in the
    // previous one.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

int64_t TimeValueOf(const CalendarTime& time) {
    // Fields are not checked. For example 1970-01-01 00:00:00 gives (0 + 25569) * 86400 =
    // 2209161600.
    const int64_t days = DaysFromCivil(time.year, time.month, time.day) + kEpochDays;
    return days * kSecondsPerDay + int64_t{time.hour} * 3600 + int64_t{time.minute} * 60 +
           time.second;
}

CalendarTime CalendarOf(int64_t timeValue) {
    CalendarTime time;
    // Floor division keeps secondOfDay in 0..86399 for times before 1899-12-30. For example -1
    // gives days -1 and second 86399, which is 1899-12-29 23:59:59.
    const int64_t days = FloorDiv(timeValue, kSecondsPerDay);
    const int64_t secondOfDay = timeValue - days * kSecondsPerDay;
    CivilFromDays(days - kEpochDays, time.year, time.month, time.day);
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay / 60 % 60);
    time.second = static_cast<int>(secondOfDay % 60);
    return time;
}

std::string MonthAbbreviation(int month) {
    // Item n of the self-delimited table is month n; the range check keeps other indices away from
    // the table.
    return (month < 1 || month > 12) ? "" : SUB::Item(kMonthTable, month);
}

std::string DateText(int64_t timeValue) {
    const CalendarTime time = CalendarOf(timeValue);
    return Two(time.day) + "-" + MonthAbbreviation(time.month) + "-" + IntZeroPad(time.year, 4);
}

std::string DateTimeText(int64_t timeValue) {
    const CalendarTime time = CalendarOf(timeValue);
    return DateText(timeValue) + " " + Two(time.hour) + ":" + Two(time.minute) + ":" +
           Two(time.second);
}

std::string LogStampText(int64_t timeValue, const std::string& dateSeparator,
                         const std::string& timeSeparator) {
    const CalendarTime time = CalendarOf(timeValue);
    // Adding 100 before the second modulo keeps the two digits non-negative when the year is
    // negative.
    const int yearOfCentury = ((time.year % 100) + 100) % 100;
    return Two(time.day) + dateSeparator + Two(time.month) + dateSeparator + Two(yearOfCentury) +
           " " + Two(time.hour) + timeSeparator + Two(time.minute) + timeSeparator +
           Two(time.second);
}
