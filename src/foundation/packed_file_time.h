// The packed file time of file-age functions (date in the high word, time in the low word, two
// seconds a step), kept in package records and in the names of partial downloads.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/date_time.h"

// Packs a local calendar time the way file-age functions do (date high, time low).
uint32_t PackFileTime(int year, int month, int day, int hour, int minute, int second);
// The calendar fields of a packed file time, as they stand (not checked).
struct FileTimeParts {
    int Year, Month, Day, Hour, Minute, Second;
};
FileTimeParts UnpackFileTime(uint32_t packed);
// Local calendar time of a packed file time as seconds since 1970; -1 when it is not a date.
int64_t PackedFileTimeToUnix(uint32_t packed);
// "YYYY-MM-DD HH:MM:SS" of a packed file time, "-" for 0.
std::string FileTimeText(uint32_t packed);

// PackFileTime of a calendar time; 0 when it is not a valid time or lies outside the years a
// packed time can hold (1980..2107).
uint32_t PackCalendarTime(const CalendarTime& time);
