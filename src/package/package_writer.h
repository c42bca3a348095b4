// Builds a package: stub image, header blocks, file records and trailer. The pieces every
// package file is made of (head, trailer, end marker, checksum) serve the volume writer too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/binary_file.h"
#include "package/package_trailer.h"
#include "package/record_names.h"

// One file to pack. The contents come from SourcePath, or from Contents when it is empty.
struct PackageFileEntry {
    std::string Name;           // plain file name written into the extraction folder
    std::string SourcePath;
    std::string Contents;
    uint32_t FileTime = 0;      // packed date (high 16 bits) and time (low 16 bits); 0 = none
    bool IsRunFile = false;     // the program the launcher starts after extraction
    std::string RunArguments;   // extra command-line text for that program
};

struct PackageLayout {
    std::string Stub;           // executable image bytes; empty for a bare package
    std::string LanguageTable;  // header block 1
    std::string AgentRecord;    // header block 2
    bool HasDownloadRecord = false;
    std::string DownloadRecord; // header block 3
    uint8_t Options = 0;        // PackageOption bits
    uint8_t DownloadPackage = 0;
    uint8_t AskBeforeDownload = 0;
    uint8_t WriteAgentCopy = 0;
    uint8_t IsUpdateAgent = 0;
    int CompressionLevel = 9;   // 1..9: deflate; 0: records stored as they are
    std::vector<PackageFileEntry> Files;
};

// Writes the package file; returns an error text, empty on success. A failed build leaves no
// output file behind.
std::string WritePackage(const PackageLayout& layout, const std::string& outputPath);

// Why the layout cannot make a package the launcher reads (empty when it can).
std::string CheckPackageLayout(const PackageLayout& layout);
// Bytes of the stub and the header blocks, the part that precedes the first file record.
uint64_t PackageHeadSize(const PackageLayout& layout);
// Writes the stub and the header blocks; returns an error text.
std::string WritePackageHead(OutputFile& out, const PackageLayout& layout);
// The trailer fields that come from the layout; FileCount, SpaceRequired and StoredChecksum
// are left to the caller.
PackageTrailer PackageTrailerFor(const PackageLayout& layout);
// Appends the trailer, sets the end marker when the file starts with a stub, and stores the
// file's checksum (in the file and in trailer.StoredChecksum); returns an error text.
std::string FinishPackageFile(OutputFile& out, const std::string& path, PackageTrailer& trailer, bool hasStub);

// The name header of a record: "|name|time|", with "*" and the extra text after a run file's name.
std::string RecordNameHeader(const PackageFileEntry& entry);
// The SpaceRequired table: per cluster size (256 << i), the sum over the extracted files of
// their sizes rounded up to whole clusters. Records with the same name form one file.
void ComputeSpaceRequired(const std::vector<PackageFileEntry>& files,
                          const std::vector<uint64_t>& sizes, uint32_t (&table)[kSpaceRequiredCount]);
