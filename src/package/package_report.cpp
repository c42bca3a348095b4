/*
 * Builds listings of a package's volumes and turns them into problem texts for listing and
 * verifying. ListVolume opens one file and reads its executable marker, package end and trailer,
 * taking volume 1's trailer and header blocks from TGFileInfo. It checksums and walks the records
 * only when the signature matches. ListVolumeSet follows the continue-on-next-volume option to
 * later files. VerifyVolume checks one listing, and VerifyPackage adds checks across volumes of
 * the record count, run-file marks and package-wide fields. VerifySetup also verifies the copy the
 * launcher relaunches from, when that differs from the given path.
 */
#include "package/package_report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/package_description.h"
#include "package/extract_package.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"
#include "package/volume_writer.h"

namespace {

void ListRecords(InputFile& file, PackageListing& listing) {
    // Records are walked from the trailer's PackageStart up to PackageEnd.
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
        // The name header is parsed even for a record that reported an error.
        record.Parsed = ParseNameHeader(record.NameHeader);
        listing.Records.push_back(record);
    }
    // RecordsEnd is where the walker stopped, which can lie past the trailer when the last frame
    // was truncated.
    listing.RecordsEnd = walker.Position();
}

PackageListing ListVolume(const std::string& path, int volume) {
    PackageListing listing;
    listing.Path = path;
    listing.Volume = volume;
    InputFile file(path);
    if (!file.IsOpen()) return listing;
    listing.Opened = true;
    listing.FileSize = file.Size();
    listing.PeImage = IsPeImage(file);
    // The end marker is read only for executable images and is 0 otherwise.
    listing.EndMarker = listing.PeImage ? ReadEndMarker(file) : 0;
    listing.PackageEnd = PackageEnd(file);

    PackageTrailer stored;
    ReadTrailer(file, stored);
    // The stored trailer's PackageStart is kept apart because volume 1's Trailer comes from
    // TGFileInfo and may carry another start; VerifyVolume checks both against the trailer.
    listing.FirstEntryOffset = stored.PackageStart;
    if (volume == 1) {
        TGFileInfo info = TGFileInfo::Create(path);
        listing.Trailer = info.Trailer();
        listing.LanguageTable = info.LanguageTable();
        listing.AgentRecord = info.AgentRecord();
        listing.DownloadRecord = info.DownloadRecord();
    } else {
        listing.Trailer = stored;
    }
    // Without the signature no checksum is computed and no records are listed, so ComputedChecksum
    // keeps its default and Records stays empty.
    if (listing.Trailer.Signature != kPackageSignature) return listing;
    // The checksum opens the file again by its path.
    listing.ComputedChecksum = PackageChecksum(path, listing.Trailer.TrailerLength);
    ListRecords(file, listing);
    return listing;
}

// The problems of one file of a package, as the reader of that file would meet them.
std::vector<std::string> VerifyVolume(const PackageListing& listing) {
    std::vector<std::string> problems;
    const PackageTrailer& t = listing.Trailer;
    // A file shorter than a trailer yields this single problem, and nothing else is checked.
    if (listing.FileSize < kTrailerLength) return {"the file is too short to hold a package"};
    if (listing.PeImage && listing.EndMarker > static_cast<uint64_t>(listing.FileSize))
        problems.push_back("the end marker " + IntText(static_cast<int64_t>(listing.EndMarker)) +
                           " lies beyond the end of the file (" + IntText(listing.FileSize) + " bytes)");
    // Every check below reads the trailer, so an unsigned volume stops here.
    if (t.Signature != kPackageSignature) {
        problems.push_back("no package signature (found " + HexNumber(t.Signature) + ")");
        return problems;
    }
    if (t.TrailerLength != kTrailerLength)
        problems.push_back("trailer length " + IntText(t.TrailerLength) + ", expected 74");

    int64_t trailerStart = listing.PackageEnd - kTrailerLength;
    // A HeaderBlockCount of 3 or more reads as three blocks and anything else as two.
    int64_t blockCount = t.HeaderBlockCount >= 3 ? 3 : 2;
    // The first message uses the stored trailer's start; the second is reached only when that
    // start is in range, but the start from TGFileInfo lies beyond the trailer.
    if (listing.FirstEntryOffset > trailerStart)
        problems.push_back("the package start " + IntText(listing.FirstEntryOffset) + " lies beyond the trailer");
    else if (t.PackageStart > trailerStart)
        problems.push_back("the " + IntText(blockCount) + " header blocks run past the trailer");

    for (size_t i = 0; i < listing.Records.size(); ++i) {
        const RecordListing& r = listing.Records[i];
        std::string which = "record " + IntText(static_cast<int64_t>(i + 1)) + " at offset " + IntText(r.Offset);
        if (!r.Parsed.Name.empty()) which += " (" + Printable(r.Parsed.Name) + ")";
        if (!r.Error.empty()) {
            problems.push_back(which + ": " + r.Error);
            continue;
        }
        // A record with an empty name header and no error gets no name check.
        if (r.NameHeader.empty()) continue;  // writes no file
        std::string nameProblem = CheckRecordName(r.Parsed.Name);
        if (!nameProblem.empty()) problems.push_back(which + ": " + nameProblem);
    }
    // With PackageEnd 10074 and RecordsEnd 9990, the trailer starts at 10000 and the message reads
    // "10 stray bytes". A RecordsEnd beyond PackageEnd gets no message here.
    if (t.PackageStart <= trailerStart && listing.RecordsEnd < trailerStart)
        problems.push_back(IntText(trailerStart - listing.RecordsEnd) + " stray bytes between the records and the trailer");
    else if (listing.RecordsEnd > trailerStart && listing.RecordsEnd <= listing.PackageEnd)
        problems.push_back("the last record runs into the trailer");
    // ChecksumPasses also accepts kChecksumNotCompared on either side, so files over the size
    // limit never report a mismatch.
    if (!ChecksumPasses(listing.ComputedChecksum, t.StoredChecksum))
        problems.push_back("checksum mismatch: stored " + HexNumber(t.StoredChecksum) + ", computed " +
                           HexNumber(listing.ComputedChecksum));
    return problems;
}

// Later volumes repeat the package-wide fields of volume 1; a difference means volumes of two
// different builds were put together.
std::string DifferingSetFields(const PackageTrailer& first, const PackageTrailer& later) {
    std::string fields;
    // When FileCount and SpaceRequired both differ, the result is "FileCount, SpaceRequired".
    auto note = [&fields](bool differs, const char* name) {
        if (differs) fields += (fields.empty() ? "" : ", ") + std::string(name);
    };
    note(later.FileCount != first.FileCount, "FileCount");
    note(later.HeaderBlockCount != first.HeaderBlockCount, "HeaderBlockCount");
    // Every one of the kSpaceRequiredCount entries is compared.
    note(!std::equal(std::begin(first.SpaceRequired), std::end(first.SpaceRequired), std::begin(later.SpaceRequired)),
         "SpaceRequired");
    return fields;
}

}  // namespace

PackageListing ListPackage(const std::string& path) {
    return ListVolume(path, 1);
}

PackageListing ListLaterVolume(const std::string& path, int volume) {
    return ListVolume(path, volume);
}

std::vector<PackageListing> ListVolumeSet(const std::string& firstVolume) {
    std::vector<PackageListing> set;
    set.push_back(ListPackage(firstVolume));
    // The set grows while the last volume opened, is signed and asks to continue, up to
    // kMaxVolumes. A volume that cannot be opened is still appended, and it ends the loop.
    while (set.back().Opened && set.back().Trailer.Signature == kPackageSignature &&
           set.back().Trailer.HasOption(kOptContinuesOnNextVolume) && set.back().Volume < kMaxVolumes) {
        int volume = set.back().Volume + 1;
        set.push_back(ListLaterVolume(VolumePath(firstVolume, volume), volume));
    }
    return set;
}

std::vector<std::string> VerifyPackage(const std::string& path, int* volumes) {
    std::vector<PackageListing> set = ListVolumeSet(path);
    if (volumes) *volumes = static_cast<int>(set.size());
    const PackageListing& first = set.front();
    // A first volume that cannot be opened yields this single problem.
    if (!first.Opened) return {"cannot open " + path};
    std::vector<std::string> problems = VerifyVolume(first);
    // A first volume that is too short or unsigned reports only its own problems, with no checks
    // across the set.
    if (first.FileSize < kTrailerLength || first.Trailer.Signature != kPackageSignature) return problems;

    uint32_t count = 0;
    int runFiles = 0;
    bool complete = true;
    for (const PackageListing& volume : set) {
        std::string prefix =
            volume.Volume == 1 ? std::string() : "volume " + IntText(volume.Volume) + " (" + volume.Path + "): ";
        if (!volume.Opened) {
            // A missing volume makes the set incomplete, so the record count is then checked only
            // for an excess.
            problems.push_back(prefix + "missing; volume " + IntText(volume.Volume - 1) + " says the package goes on in it");
            complete = false;
            continue;
        }
        if (volume.Volume > 1) {
            for (const std::string& problem : VerifyVolume(volume)) problems.push_back(prefix + problem);
            std::string differing = DifferingSetFields(first.Trailer, volume.Trailer);
            // Differing fields are reported only when the later volume carries the signature.
            if (volume.Trailer.Signature == kPackageSignature && !differing.empty())
                problems.push_back(prefix + differing + " differ from volume 1 (a volume of another build?)");
        }
        if (volume.Trailer.Signature != kPackageSignature) complete = false;
        count += static_cast<uint32_t>(volume.Records.size());
        // Only records read without error count toward the run-file marks.
        for (const RecordListing& r : volume.Records) runFiles += r.Error.empty() && r.Parsed.IsRunFile;
    }
    const PackageListing& last = set.back();
    // When the last volume still asks to continue, the loop stopped at kMaxVolumes.
    if (last.Opened && last.Trailer.Signature == kPackageSignature && last.Trailer.HasOption(kOptContinuesOnNextVolume)) {
        problems.push_back("the volume set goes on beyond " + IntText(kMaxVolumes) + " volumes");
        complete = false;
    }
    if (runFiles > 1) problems.push_back(IntText(runFiles) + " records are marked as the program to start");
    uint32_t expected = first.Trailer.FileCount;
    std::string where = set.size() > 1 ? " in " + IntText(static_cast<int64_t>(set.size())) + " volumes" : "";
    // A complete set must match exactly, while an incomplete one reports only an excess. FileCount
    // 10 with 12 records over two volumes gives "FileCount is 10 but 12 records were found in 2
    // volumes".
    if (complete ? count != expected : count > expected)
        problems.push_back("FileCount is " + IntText(expected) + " but " + IntText(count) + " records were found" + where);
    return problems;
}

std::string ExtractedFirstVolume(const std::string& path) {
    // A path that is already named as a first volume is used as it stands.
    if (IsFirstVolumeName(path)) return path;
    TGFileInfo info = TGFileInfo::Create(path);
    // The relaunch path is used only when the package is signed and asks to be copied to temp
    // first.
    return info.HasSignature() && info.CopyToTempFirst() ? RelaunchFirstVolume(path) : path;
}

SetupCheck VerifySetup(const std::string& path) {
    SetupCheck check;
    check.PackagePath = ExtractedFirstVolume(path);
    // When no separate copy exists, one verification gives both the problems and the volume count.
    if (check.PackagePath == path) {
        check.Problems = VerifyPackage(path, &check.Volumes);
        return check;
    }
    // The given launcher is verified as well, but its volume count is not kept; Volumes comes from
    // the copy.
    check.Problems = VerifyPackage(path);
    // When the copy cannot be opened, the check stops at that problem.
    if (!InputFile(check.PackagePath).IsOpen()) {
        check.Problems.push_back(check.PackagePath + ": missing; the launcher relaunches to read its package from it");
        return check;
    }
    std::vector<std::string> problems = VerifyPackage(check.PackagePath, &check.Volumes);
    for (const std::string& problem : problems) check.Problems.push_back(check.PackagePath + ": " + problem);
    TGFileInfo launcher = TGFileInfo::Create(path), package = TGFileInfo::Create(check.PackagePath);
    // The header blocks are compared only when the copy carries the signature.
    if (package.HasSignature() &&
        (launcher.LanguageTable() != package.LanguageTable() || launcher.AgentRecord() != package.AgentRecord() ||
         launcher.DownloadRecord() != package.DownloadRecord()))
        check.Problems.push_back(check.PackagePath + ": its header blocks differ from the launcher's (a volume of another build?)");
    return check;
}
