#include "package/package_report.h"

#include <cstdio>

#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"

namespace {

std::string Hex32(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

void SplitNameHeader(RecordListing& record) {
    std::string field0 = SUB::Item(record.NameHeader, 0, "");
    size_t star = field0.find('*');
    record.IsRunFile = star != std::string::npos;
    record.Name = field0.substr(0, star);
    if (record.IsRunFile) record.RunArguments = field0.substr(star + 1);
    record.FileTime = static_cast<uint32_t>(ParseInt64(SUB::Item(record.NameHeader, 1, "0"), 0));
}

}  // namespace

std::string OptionNames(uint8_t options) {
    static const char* const kNames[] = {"ConfirmTempDrive", "ContinuesOnNextVolume", "CopyToTempFirst",
                                         "ShowActivityBar", "AgentRunLog"};
    std::string text;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(options & (1 << bit))) continue;
        if (!text.empty()) text += ' ';
        text += bit < 5 ? kNames[bit] : "bit" + IntText(bit);
    }
    return text.empty() ? "-" : text;
}

std::vector<std::string> DescribeTrailer(const PackageTrailer& t) {
    std::string space;
    for (int i = 0; i < kSpaceRequiredCount; ++i) space += (i ? " " : "") + IntText(t.SpaceRequired[i]);
    return {
        "FormatByte=" + IntText(t.FormatByte),
        "HeaderBlockCount=" + IntText(t.HeaderBlockCount),
        "PackageStart=" + IntText(t.PackageStart),
        "FileCount=" + IntText(t.FileCount),
        "Signature=" + Hex32(t.Signature),
        "StoredChecksum=" + Hex32(t.StoredChecksum),
        "SpaceRequired=" + space,
        "Options=" + IntText(t.Options) + " (" + OptionNames(t.Options) + ")",
        "DownloadPackage=" + IntText(t.DownloadPackage),
        "AskBeforeDownload=" + IntText(t.AskBeforeDownload),
        "WriteAgentCopy=" + IntText(t.WriteAgentCopy),
        "IsUpdateAgent=" + IntText(t.IsUpdateAgent),
        "TrailerLength=" + IntText(t.TrailerLength),
    };
}

std::vector<std::string> DescribePackage(const TGFileInfo& info, const std::string& path) {
    std::vector<std::string> lines;
    for (const std::string& field : DescribeTrailer(info.Trailer())) lines.push_back("Trailer " + field);
    if (!info.HasSignature()) {
        lines.push_back("No package signature");
        return lines;
    }
    const std::string& table = info.LanguageTable();
    std::string languages;
    for (int i = 0; i < SUB::ItemCount(table); ++i)
        languages += (i ? "," : "") + SUB::Item(SUB::Item(table, i, ""), 0, "");
    lines.push_back("LanguageTable sections=" + IntText(SUB::ItemCount(table)) + " (" + Printable(languages) + ")");
    lines.push_back("AgentRecord=" + Printable(info.AgentRecord()));
    lines.push_back("DownloadRecord=" + Printable(info.DownloadRecord()));
    uint32_t computed = PackageChecksum(path, info.Trailer().TrailerLength);
    lines.push_back("Checksum computed=" + Hex32(computed) + " stored=" + Hex32(info.Trailer().StoredChecksum) +
                    (ChecksumPasses(computed, info.Trailer().StoredChecksum) ? " (passes)" : " (FAILS)"));
    return lines;
}

std::string FileTimeText(uint32_t packed) {
    if (packed == 0) return "-";
    unsigned date = packed >> 16, time = packed & 0xFFFF;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9), (date >> 5) & 15,
                  date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2);
    return text;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c != 127) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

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
        SplitNameHeader(record);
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
        problems.push_back("no package signature (found " + Hex32(t.Signature) + ")");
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
        if (!r.Name.empty()) which += " (" + Printable(r.Name) + ")";
        if (!r.Error.empty()) {
            problems.push_back(which + ": " + r.Error);
            continue;
        }
        if (r.NameHeader.empty()) continue;  // writes no file
        std::string nameProblem = CheckRecordName(r.Name);
        if (!nameProblem.empty()) problems.push_back(which + ": " + nameProblem);
        if (r.IsRunFile) ++runFiles;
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
        problems.push_back("checksum mismatch: stored " + Hex32(t.StoredChecksum) + ", computed " +
                           Hex32(listing.ComputedChecksum));
    return problems;
}
