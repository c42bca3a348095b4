// Time values: whole seconds of local time since 30 December 1899 00:00 (the agent's
// settings keep them in this form), with the calendar arithmetic and the date texts.
#pragma once
#include <cstdint>
#include <string>

struct CalendarTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
};

inline constexpr int64_t kSecondsPerDay = 86400;
// Self-delimited list of month abbreviations; item n is month n.
inline constexpr char kMonthTable[] = "||JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC|";

bool IsLeapYear(int year);
// Days of the month (0 for a month outside 1..12).
int DaysInMonth(int year, int month);
// Whether every field lies in its range.
bool IsValidCalendarTime(const CalendarTime& time);
// Days from 1 January 1970 to the date of the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);

// Seconds since 1899-12-30 00:00 of a calendar time (fields taken as they are), and back.
int64_t TimeValueOf(const CalendarTime& time);
CalendarTime CalendarOf(int64_t timeValue);

// "JAN".."DEC"; empty outside 1..12.
std::string MonthAbbreviation(int month);
// "07-MAR-2024".
std::string DateText(int64_t timeValue);
// "07-MAR-2024 19:54:44".
std::string DateTimeText(int64_t timeValue);
// "dd/mm/yy HH:NN:SS" with the given date and time separators in place of "/" and ":".
std::string LogStampText(int64_t timeValue, const std::string& dateSeparator,
                         const std::string& timeSeparator);
