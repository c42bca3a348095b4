// Modification times of files: from a packed file-system date (date in the high word, time
// in the low word, local time) or copied from another file.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// These two are inline: writing without following links (a core file on Windows) sets times
// through its open handle and may use nothing of the shell's libraries.
// The packed local date and time as a UTC file time; false when it is no valid date.
inline bool PackedDateToFileTime(uint32_t packed, FILETIME& time) {
    FILETIME local{};
    return DosDateTimeToFileTime(HIWORD(packed), LOWORD(packed), &local) && LocalFileTimeToFileTime(&local, &time);
}
// Sets the modification time of an open file (opened for writing); 0 leaves it alone.
inline bool SetPackedFileTime(HANDLE file, uint32_t packed) {
    if (packed == 0) return true;
    FILETIME time{};
    return PackedDateToFileTime(packed, time) && SetFileTime(file, nullptr, nullptr, &time);
}
// The same for the file at path.
bool SetPackedFileTime(const std::string& path, uint32_t packed);
// Gives path the modification time of source.
bool CopyFileTime(const std::string& source, const std::string& path);
// The modification time of the file as a packed local date and time; 0 when unknown.
uint32_t PackedFileTimeOf(const std::string& path);
