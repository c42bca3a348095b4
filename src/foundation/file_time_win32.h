// Modification times of files: from a packed file-system date (date in the high word, time
// in the low word, local time) or copied from another file.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// The packed local date and time as a UTC file time; false when it is no valid date.
bool PackedDateToFileTime(uint32_t packed, FILETIME& time);
// Sets the modification time of an open file (opened for writing); 0 leaves it alone.
bool SetPackedFileTime(HANDLE file, uint32_t packed);
// The same for the file at path.
bool SetPackedFileTime(const std::string& path, uint32_t packed);
// Gives path the modification time of source.
bool CopyFileTime(const std::string& source, const std::string& path);
// The modification time of the file as a packed local date and time; 0 when unknown.
uint32_t PackedFileTimeOf(const std::string& path);
