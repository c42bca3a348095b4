// vpack list: what a package holds, as the launcher reads it.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/identity_token.h"
#include "package/package_description.h"
#include "package/package_file.h"
#include "package/package_report.h"
#include "package/publisher_key.h"

namespace {

// Printed to stdout by OnePackageArgument when the only argument is --help or -h.
const char kHelp[] =
    "Usage: vpack list PACKAGE\n"
    "\n"
    "Shows the trailer fields, the decoded header blocks (language table, update-agent\n"
    "record, download record) and each record's name, time, stored and unpacked size.\n"
    "For the first volume of a volume set, each further volume follows with its own\n"
    "trailer and records (a missing volume is noted; vpack verify treats it as a\n"
    "problem). For a launcher built with --copy-to-temp-first, the package its relaunched\n"
    "copy reads (PACKAGE.001 and its further volumes) follows. Exit code 1 when a file\n"
    "holds no package.\n";

// Item 0 of each section is printed as its bracketed name and every later item is indented below
// it, mirroring the INI layout the table is made from.
void PrintLanguageTable(const std::string& table) {
    int sections = SUB::ItemCount(table);
    // The byte count is of the whole encoded table, separators included.
    std::printf("Language table: %d section(s), %s bytes\n", sections, IntText(static_cast<int64_t>(table.size())).c_str());
    for (int s = 0; s < sections; ++s) {
        std::string section = SUB::Item(table, s, "");
        std::printf("  [%s]\n", Printable(SUB::Item(section, 0, "")).c_str());
        for (int i = 1; i < SUB::ItemCount(section); ++i)
            std::printf("    %s\n", Printable(SUB::Item(section, i, "")).c_str());
    }
}

void PrintField(const char* name, const std::string& value) {
    std::printf("  %-22s %s\n", name, Printable(value).c_str());
}

// An empty token prints as empty; otherwise the stored form is shown with its descrambled form
// beside it.
void PrintToken(const char* name, const std::string& scrambled) {
    std::string shown = scrambled;
    if (!scrambled.empty()) shown += "  (clear: " + DescrambleToken(scrambled) + ")";
    PrintField(name, shown);
}

// The key's fingerprint, the way a publisher compares it with the one vpack key printed.
void PrintPublisherKey(const std::string& record) {
    // The same field index is read from both the update-agent and the download record, since both
    // call this function.
    const std::string field = SUB::Item(record, kPublisherKeyField, "");
    if (field.empty()) {
        PrintField("publisher key", "(none: fetched files are not signature-checked)");
        return;
    }
    std::string error;
    const std::string der = PublisherKeyFromField(field);
    // A key that fails CheckPublicKey shows the error in place of a fingerprint, so a package
    // carrying an unusable key is visible here.
    PrintField("publisher key", CheckPublicKey(der, error) ? KeyFingerprint(der) : "(unusable: " + error + ")");
}

void PrintTrailer(const PackageTrailer& trailer) {
    std::printf("Trailer:\n");
    for (const std::string& line : DescribeTrailer(trailer)) std::printf("  %s\n", line.c_str());
}

void PrintAgentRecord(const std::string& record) {
    std::printf("Update-agent record:%s\n", record.empty() ? " (empty)" : "");
    if (record.empty()) return;
    // Fields are read by position: 0 location, 1 description, 2 agent file, 3 token, 4 hide flag.
    PrintField("update location", SUB::Item(record, 0, ""));
    PrintField("update description", SUB::Item(record, 1, ""));
    PrintField("agent file", SUB::Item(record, 2, ""));
    PrintToken("identity token", SUB::Item(record, 3, ""));
    PrintField("hide flag", SUB::Item(record, 4, ""));
    PrintPublisherKey(record);
}

// PrintPackage passes present as HeaderBlockCount >= 3, so a package with fewer header blocks
// prints "(none)" and no fields.
void PrintDownloadRecord(const std::string& record, bool present) {
    std::printf("Download record:%s\n", present ? "" : " (none)");
    if (!present) return;
    PrintField("download URL", SUB::Item(record, 0, ""));
    PrintField("package file", SUB::Item(record, 1, ""));
    PrintField("always download", SUB::Item(record, 2, ""));
    PrintToken("download token", SUB::Item(record, 3, ""));
    PrintField("package size", SUB::Item(record, 4, ""));
    PrintPublisherKey(record);
    // The fetch address joins URL and file name with a slash, e.g. "a" and "b" give "a/b". It is
    // shown only when both are non-empty.
    std::string url = SUB::Item(record, 0, ""), name = SUB::Item(record, 1, "");
    if (!url.empty() && !name.empty()) PrintField("fetched from", url + "/" + name);
}

// Records are numbered across the volumes of a set, as the extraction counts them.
void PrintRecords(const PackageListing& listing, int& number) {
    // number is taken by reference so that numbering continues from one volume into the next.
    std::printf("Records: %s\n", IntText(static_cast<int64_t>(listing.Records.size())).c_str());
    std::printf("  %-4s %-19s %12s %12s  %s\n", "#", "time", "stored", "unpacked", "name");
    for (const RecordListing& r : listing.Records) {
        // A record with an empty name header prints "(no file)". Run-file, stored and damaged
        // markers are then appended in that order.
        std::string name = r.NameHeader.empty() ? "(no file)" : Printable(r.Parsed.Name);
        if (r.Parsed.IsRunFile) name += "  [runs: *" + Printable(r.Parsed.RunArguments) + "]";
        if (!r.Compressed) name += "  [stored]";
        if (!r.Error.empty()) name += "  [damaged: " + r.Error + "]";
        // The pre-increment makes the first record 1. With 3 records in the first volume, the next
        // volume's first record prints as 4.
        std::printf("  %-4d %-19s %12s %12s  %s\n", ++number, FileTimeText(r.Parsed.FileTime).c_str(),
                    IntText(r.StoredSize).c_str(), IntText(static_cast<int64_t>(r.UnpackedSize)).c_str(), name.c_str());
    }
}

// The volumes after the first, up to one that is missing or holds no package.
void PrintLaterVolumes(const std::vector<PackageListing>& set, int& number) {
    // The running total starts with the first volume's records, so the summary counts every listed
    // volume.
    int64_t records = static_cast<int64_t>(set.front().Records.size());
    for (size_t i = 1; i < set.size(); ++i) {
        const PackageListing& volume = set[i];
        // The first missing volume ends the listing, and the volume-set summary below is then not
        // printed.
        if (!volume.Opened) {
            std::printf("Volume %d: %s is missing\n", volume.Volume, volume.Path.c_str());
            return;
        }
        std::printf("Volume %d: %s (%s bytes)\n", volume.Volume, volume.Path.c_str(), IntText(volume.FileSize).c_str());
        PrintTrailer(volume.Trailer);
        // A volume without the package signature also ends the listing before its records and
        // before the summary.
        if (volume.Trailer.Signature != kPackageSignature) {
            std::printf("  (no package signature: the volume's records are not listed)\n");
            return;
        }
        PrintRecords(volume, number);
        records += static_cast<int64_t>(volume.Records.size());
    }
    // Reached only when every later volume opened and was signed. set.size() includes the first
    // volume.
    std::printf("Volume set: %s volumes, %s records\n", IntText(static_cast<int64_t>(set.size())).c_str(),
                IntText(records).c_str());
}

// What the records unpack to against what the package claims it needs, so that a package that
// would fill a disk shows before it is extracted.
void PrintUnpackedTotal(const std::vector<PackageListing>& set) {
    // Sums the unpacked sizes of the records of every listing in the set.
    uint64_t total = 0;
    for (const PackageListing& volume : set)
        for (const RecordListing& r : volume.Records) total += r.UnpackedSize;
    // The claim comes from the first volume's trailer, evaluated for 4096-byte clusters.
    const double claimed = SpaceForClusterSize(set.front().Trailer, 4096);
    std::printf("Unpacked total: %s bytes; SpaceRequired for 4096-byte clusters: %s bytes%s\n",
                IntText(static_cast<int64_t>(total)).c_str(), FloatText(0, claimed).c_str(),
                static_cast<double>(total) > claimed ? " (the records unpack to more than the package claims)" : "");
}

// A package file, or the first volume of a set with the volumes after it; false when the file
// holds no package.
bool PrintPackage(const std::string& path) {
    std::vector<PackageListing> set = ListVolumeSet(path);
    const PackageListing& listing = set.front();
    // A file that cannot be opened is reported on stderr. The false result makes RunList exit with
    // kExitProblem.
    if (!listing.Opened) {
        std::fprintf(stderr, "vpack list: cannot open %s\n", path.c_str());
        return false;
    }
    std::printf("File: %s (%s bytes)\n", path.c_str(), IntText(listing.FileSize).c_str());
    std::printf("Executable image: %s", listing.PeImage ? "yes" : "no");
    if (listing.PeImage) std::printf(", end marker %s", IntText(static_cast<int64_t>(listing.EndMarker)).c_str());
    std::printf("\n");
    // The trailer is printed before the signature check, so a file without a package still shows
    // what was read from its end.
    PrintTrailer(listing.Trailer);
    if (listing.Trailer.Signature != kPackageSignature) {
        std::fprintf(stderr, "vpack list: %s holds no package (signature missing)\n", path.c_str());
        return false;
    }
    std::printf("  (first entry at %s; records from %s)\n", IntText(listing.FirstEntryOffset).c_str(),
                IntText(listing.Trailer.PackageStart).c_str());
    PrintLanguageTable(listing.LanguageTable);
    PrintAgentRecord(listing.AgentRecord);
    PrintDownloadRecord(listing.DownloadRecord, listing.Trailer.HeaderBlockCount >= 3);
    int number = 0;
    PrintRecords(listing, number);
    // Later volumes are listed only when ListVolumeSet returned more than the given file.
    if (set.size() > 1) PrintLaterVolumes(set, number);
    PrintUnpackedTotal(set);
    return true;
}

}  // namespace

int RunList(int argc, char** argv) {
    int early = OnePackageArgument("list", kHelp, argc, argv);
    // A value >= 0 is the help or usage exit code. -1 means exactly one argument was given.
    if (early >= 0) return early;
    const std::string path = argv[1];
    if (!PrintPackage(path)) return kExitProblem;
    // ExtractedFirstVolume returns the path itself when there is no second package to list.
    // Otherwise the package the relaunched copy reads is listed after the first.
    std::string package = ExtractedFirstVolume(path);
    if (package == path) return kExitOk;
    std::printf("\nThe launcher relaunches from the work folder first (CopyToTempFirst); its copy reads\n"
                "the package from %s:\n\n", package.c_str());
    // The first package already listed successfully, so the exit code depends on the second
    // listing only.
    return PrintPackage(package) ? kExitOk : kExitProblem;
}
