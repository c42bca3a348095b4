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
    std::string Path;
    int Volume = 1;                 // place in a volume set; later volumes hold no header blocks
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

// Reads everything `vpack list` shows of a package file or the first volume of a set. Bounded
// by the file: damaged lengths give errors per record, never large allocations.
PackageListing ListPackage(const std::string& path);
// The same for volume `volume` (2 or more) of a set: trailer and records only.
PackageListing ListLaterVolume(const std::string& path, int volume);
// The first volume and each further volume that the one before says the package continues
// on, as the extraction finds them. A missing volume ends the list with a listing that was
// not opened; a volume without the package signature ends it too.
std::vector<PackageListing> ListVolumeSet(const std::string& firstVolume);
// Every problem found in the package, in every volume of a set (empty: the package is sound).
// `volumes`, when given, receives the number of volume files examined.
std::vector<std::string> VerifyPackage(const std::string& path, int* volumes = nullptr);

// The first volume that the launcher at `path` extracts: for a launcher that relaunches from
// the work folder first (CopyToTempFirst), the volume beside it that its copy is told to read;
// otherwise, and for a file named as a first volume, `path` itself.
std::string ExtractedFirstVolume(const std::string& path);

struct SetupCheck {
    std::string PackagePath;           // ExtractedFirstVolume of the setup
    int Volumes = 0;                   // volume files of that package
    std::vector<std::string> Problems; // empty: the setup is sound
};
// VerifyPackage of a setup as the launcher meets it. A launcher that relaunches first holds
// no records itself; its own file and the volume set beside it are both checked, and their
// header blocks must agree, since the copy takes its texts from both.
SetupCheck VerifySetup(const std::string& path);
