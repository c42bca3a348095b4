/*
 * Reads the local clock as a time value and the user's date and time separators from the locale,
 * and uses them to build the run-log stamp.
 */
#include "foundation/date_time_win32.h"

#include <windows.h>

#include "foundation/date_time.h"

namespace {

std::string UserLocaleText(LCTYPE item, const char* fallback) {
    char buffer[16] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer);
    // GetLocaleInfoA counts the terminating NUL and returns 0 on failure, so a length of 1 or less
    // means there is no separator text, and the fallback is used.
    return length > 1 ? std::string(buffer) : std::string(fallback);
}

}  // namespace

int64_t LocalTimeNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The fields of SYSTEMTIME fill year, month, day, hour, minute and second in that order.
    return TimeValueOf({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

std::string UserDateSeparator() {
    return UserLocaleText(LOCALE_SDATE, "/");
}

std::string UserTimeSeparator() {
    return UserLocaleText(LOCALE_STIME, ":");
}

std::string LogStampNow() {
    return LogStampText(LocalTimeNow(), UserDateSeparator(), UserTimeSeparator());
}
