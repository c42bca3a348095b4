/*
 * Converts between calendar fields and the 32-bit packed file time, with years since 1980, month
 * and day in the high word and hour, minute and halved seconds in the low word. It also turns a
 * packed time into Unix seconds through mktime and into display text.
 */
#include "foundation/packed_file_time.h"

#include <ctime>

#include "foundation/text_utils.h"

uint32_t PackFileTime(int year, int month, int day, int hour, int minute, int second) {
    // Example: 2024-03-15 10:30:46 gives date 44<<9 | 3<<5 | 15 = 0x586F and time 10<<11 | 30<<5 |
    // 23 = 0x53D7, so 0x586F53D7; an odd second is lost.
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return date << 16 | time;
}

FileTimeParts UnpackFileTime(uint32_t packed) {
    int date = static_cast<int>(packed >> 16), time = static_cast<int>(packed & 0xFFFF);
    return {1980 + (date >> 9), (date >> 5) & 15, date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2};
}

int64_t PackedFileTimeToUnix(uint32_t packed) {
    FileTimeParts parts = UnpackFileTime(packed);
    std::tm calendar{};
    calendar.tm_year = parts.Year - 1900;
    calendar.tm_mon = parts.Month - 1;
    calendar.tm_mday = parts.Day;
    calendar.tm_hour = parts.Hour;
    calendar.tm_min = parts.Minute;
    calendar.tm_sec = parts.Second;
    calendar.tm_isdst = -1;
    // Packed 0 unpacks to month 0 and day 0, so it is rejected here as -1 before mktime sees it.
    if (calendar.tm_mon < 0 || calendar.tm_mon > 11 || calendar.tm_mday == 0 || calendar.tm_hour > 23 ||
        calendar.tm_min > 59)
        return -1;
    std::time_t seconds = std::mktime(&calendar);
    return seconds == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(seconds);
}

std::string FileTimeText(uint32_t packed) {
    if (packed == 0) return "-";
    FileTimeParts t = UnpackFileTime(packed);
    return IntZeroPad(t.Year, 4) + "-" + IntZeroPad(t.Month, 2) + "-" + IntZeroPad(t.Day, 2) + " " +
           IntZeroPad(t.Hour, 2) + ":" + IntZeroPad(t.Minute, 2) + ":" + IntZeroPad(t.Second, 2);
}

uint32_t PackCalendarTime(const CalendarTime& time) {
    // The seven year bits hold 0..127, hence the years 1980..2107.
    if (!IsValidCalendarTime(time) || time.year < 1980 || time.year > 2107) return 0;
    return PackFileTime(time.year, time.month, time.day, time.hour, time.minute, time.second);
}
