// Names of file records: what a name may be, the packed file time, and reading a name header.
#pragma once
#include <cstdint>
#include <string>

// Why a name cannot be a record's file name (empty when it can): names are plain names that
// are written into one folder, so no separators, drive colons, wildcards or "." / "..", and
// no device names of Windows ("NUL", "com1.txt", ...).
std::string CheckRecordName(const std::string& name);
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

// The fields of a name header: field 0 is the name, with "*" and extra command-line text
// after the name of the program to start; field 1 is the packed file time.
struct RecordName {
    std::string Name;
    bool IsRunFile = false;
    std::string RunArguments;
    uint32_t FileTime = 0;
};
RecordName ParseNameHeader(const std::string& header);
