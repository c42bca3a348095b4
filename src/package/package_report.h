// Human-readable views of a package: trailer fields, header blocks, records, and the checks
// that `vpack verify` runs. Shared by the builder and the launcher's trace.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "package/package_trailer.h"

class TGFileInfo;

// "name=value" texts, one per trailer field.
std::vector<std::string> DescribeTrailer(const PackageTrailer& trailer);
// Names of the option bits that are set, separated by blanks ("-" when none).
std::string OptionNames(uint8_t options);
// "YYYY-MM-DD HH:MM:SS" of a packed file time, "-" for 0.
std::string FileTimeText(uint32_t packed);
// Control characters shown as \xNN so that any text prints on one line.
std::string Printable(const std::string& text);

// What the launcher traces about a package file: trailer fields, header blocks, checksum.
std::vector<std::string> DescribePackage(const TGFileInfo& info, const std::string& path);

struct RecordListing {
    int64_t Offset = 0;
    std::string NameHeader;
    std::string Name;      // field 0 up to "*"
    bool IsRunFile = false;
    std::string RunArguments;
    uint32_t FileTime = 0;
    bool Compressed = false;
    int64_t StoredSize = 0;
    uint64_t UnpackedSize = 0;
    std::string Error;
};

struct PackageListing {
    bool Opened = false;
    int64_t FileSize = 0;
    bool PeImage = false;
    uint64_t EndMarker = 0;
    int64_t PackageEnd = 0;
    PackageTrailer Trailer;         // as read, PackageStart advanced past the header blocks
    uint32_t FirstEntryOffset = 0;  // PackageStart as stored
    std::string LanguageTable, AgentRecord, DownloadRecord;
    std::vector<RecordListing> Records;
    int64_t RecordsEnd = 0;         // where the walk over the records stopped
    uint32_t ComputedChecksum = 0;
};

// Reads everything `vpack list` shows. Bounded by the file: damaged lengths give errors per
// record, never large allocations.
PackageListing ListPackage(const std::string& path);
// Every problem found in the package (empty: the package is sound).
std::vector<std::string> VerifyPackage(const std::string& path);
