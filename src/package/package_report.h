// What `vpack list` shows of a package and the checks that `vpack verify` runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "package/package_trailer.h"
#include "package/record_names.h"


struct RecordListing {
    int64_t Offset = 0;
    std::string NameHeader;
    RecordName Parsed;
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
