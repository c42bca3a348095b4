// The clock and the user's date and time separators.
#pragma once
#include <cstdint>
#include <string>

// The current local time as seconds since 1899-12-30 00:00 (see date_time.h).
int64_t LocalTimeNow();
// The user's date and time separators ("/" and ":" when the locale does not say).
std::string UserDateSeparator();
std::string UserTimeSeparator();
// LogStampText of the current local time with the user's separators.
std::string LogStampNow();
