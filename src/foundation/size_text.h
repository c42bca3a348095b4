// Byte counts as the user reads them in transfer progress: kilobytes or megabytes with a full
// stop and optional thousands commas, whatever the user's locale.
#pragma once
#include <cstdint>
#include <string>

// value / divisor: with decimals of 1 or more, that many decimals after a full stop; below 1,
// the quotient rounded up to a whole number. group inserts a comma every three digits of the
// whole part. A divisor of 0 or less counts as 1.
std::string FormatSize(bool group, int decimals, int64_t value, int64_t divisor);
// FormatSize in kilobytes (1024) and in megabytes (1048576).
std::string FormatSizeKB(bool group, int decimals, int64_t value);
std::string FormatSizeMB(bool group, int decimals, int64_t value);
