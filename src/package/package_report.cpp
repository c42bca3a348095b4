#include "package/package_report.h"

#include <cstdio>

#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/package_description.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"

PackageListing ListPackage(const std::string& path) {
    PackageListing listing;
    InputFile file(path);
    if (!file.IsOpen()) return listing;
    listing.Opened = true;
    listing.FileSize = file.Size();
    listing.PeImage = IsPeImage(file);
    listing.EndMarker = listing.PeImage ? ReadEndMarker(file) : 0;
    listing.PackageEnd = PackageEnd(file);

    PackageTrailer stored;
    ReadTrailer(file, stored);
    listing.FirstEntryOffset = stored.PackageStart;
    TGFileInfo info = TGFileInfo::Create(path);
    listing.Trailer = info.Trailer();
    listing.LanguageTable = info.LanguageTable();
    listing.AgentRecord = info.AgentRecord();
    listing.DownloadRecord = info.DownloadRecord();
    if (!info.HasSignature()) return listing;
    listing.ComputedChecksum = PackageChecksum(path, listing.Trailer.TrailerLength);

    RecordWalker walker(file, listing.Trailer.PackageStart, listing.PackageEnd);
    RecordFrame frame;
    while (walker.Next(frame)) {
        RecordListing record;
        record.Offset = frame.Offset;
        record.Compressed = frame.Compressed;
        record.StoredSize = frame.StoredSize;
        RecordSummary summary = SummariseRecord(file, frame);
        record.NameHeader = summary.NameHeader;
        record.UnpackedSize = summary.ContentSize;
        record.Error = summary.Error;
        record.Parsed = ParseNameHeader(record.NameHeader);
        listing.Records.push_back(record);
    }
    listing.RecordsEnd = walker.Position();
    return listing;
}

std::vector<std::string> VerifyPackage(const std::string& path) {
    std::vector<std::string> problems;
    PackageListing listing = ListPackage(path);
    if (!listing.Opened) return {"cannot open " + path};
    const PackageTrailer& t = listing.Trailer;
    if (listing.FileSize < kTrailerLength) return {"the file is too short to hold a package"};
    if (listing.PeImage && listing.EndMarker > static_cast<uint64_t>(listing.FileSize))
        problems.push_back("the end marker " + IntText(static_cast<int64_t>(listing.EndMarker)) +
                           " lies beyond the end of the file (" + IntText(listing.FileSize) + " bytes)");
    if (t.Signature != kPackageSignature) {
        problems.push_back("no package signature (found " + HexNumber(t.Signature) + ")");
        return problems;
    }
    if (t.TrailerLength != kTrailerLength)
        problems.push_back("trailer length " + IntText(t.TrailerLength) + ", expected 74");

    int64_t trailerStart = listing.PackageEnd - kTrailerLength;
    int64_t blockCount = t.HeaderBlockCount >= 3 ? 3 : 2;
    if (listing.FirstEntryOffset > trailerStart)
        problems.push_back("the package start " + IntText(listing.FirstEntryOffset) + " lies beyond the trailer");
    else if (t.PackageStart > trailerStart)
        problems.push_back("the " + IntText(blockCount) + " header blocks run past the trailer");

    int runFiles = 0;
    for (size_t i = 0; i < listing.Records.size(); ++i) {
        const RecordListing& r = listing.Records[i];
        std::string which = "record " + IntText(static_cast<int64_t>(i + 1)) + " at offset " + IntText(r.Offset);
        if (!r.Parsed.Name.empty()) which += " (" + Printable(r.Parsed.Name) + ")";
        if (!r.Error.empty()) {
            problems.push_back(which + ": " + r.Error);
            continue;
        }
        if (r.NameHeader.empty()) continue;  // writes no file
        std::string nameProblem = CheckRecordName(r.Parsed.Name);
        if (!nameProblem.empty()) problems.push_back(which + ": " + nameProblem);
        if (r.Parsed.IsRunFile) ++runFiles;
    }
    if (runFiles > 1) problems.push_back(IntText(runFiles) + " records are marked as the program to start");
    if (t.PackageStart <= trailerStart && listing.RecordsEnd < trailerStart)
        problems.push_back(IntText(trailerStart - listing.RecordsEnd) + " stray bytes between the records and the trailer");
    else if (listing.RecordsEnd > trailerStart && listing.RecordsEnd <= listing.PackageEnd)
        problems.push_back("the last record runs into the trailer");

    auto count = static_cast<uint32_t>(listing.Records.size());
    bool continues = t.HasOption(kOptContinuesOnNextVolume);
    if (continues ? count > t.FileCount : count != t.FileCount)
        problems.push_back("FileCount is " + IntText(t.FileCount) + " but " + IntText(count) + " records were found");
    if (!ChecksumPasses(listing.ComputedChecksum, t.StoredChecksum))
        problems.push_back("checksum mismatch: stored " + HexNumber(t.StoredChecksum) + ", computed " +
                           HexNumber(listing.ComputedChecksum));
    return problems;
}
