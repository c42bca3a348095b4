// Names of file records: what a name may be and reading a name header.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/packed_file_time.h"

// Why a name cannot be a record's file name (empty when it can): names are plain names that
// are written into one folder, so no separators, drive colons, wildcards or "." / "..", and
// no device names of Windows ("NUL", "com1.txt", ...).
std::string CheckRecordName(const std::string& name);
// The fields of a name header: field 0 is the name, with "*" and extra command-line text
// after the name of the program to start; field 1 is the packed file time.
struct RecordName {
    std::string Name;
    bool IsRunFile = false;
    std::string RunArguments;
    uint32_t FileTime = 0;
};
RecordName ParseNameHeader(const std::string& header);
