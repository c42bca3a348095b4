// Volume sets as the builder writes them: names, sizes, each volume's trailer, files cut into
// same-name records across volume ends, refusals that leave nothing behind, and the set read
// back by the extraction.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "package/extract_package.h"
#include "package/file_system_host.h"
#include "package/identity_token.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/package_report.h"
#include "package/package_writer.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"
#include "package/volume_writer.h"
#include "record_reading.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kVolumeSize = 64 * 1024;
// File time of Engine.exe, expected unchanged on every piece of that file.
const uint32_t kEngineTime = PackFileTime(2024, 3, 7, 10, 20, 30);

// Mersenne Twister output cut to its low byte; the same seed gives the same contents on every run.
std::string Pseudorandom(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// Numbered lines repeated until size is reached, then cut to exactly size bytes.
std::string TextLines(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += "line " + std::to_string(line) + " of the sample text\n";
    text.resize(size);
    return text;
}

// Sources: every kind of file the writer meets, one of them streamed from disk.
PackageLayout SetLayout(const ScratchFolder& folder, int level) {
    PackageLayout layout;
    layout.Stub = StubImage(1024);
    layout.LanguageTable = "\x02\x01" "English\x01s0=Setup\x01\x02";
    layout.AgentRecord = "|http://u.example|upd.ini|agent.exe|" + ScrambleToken("AGENT-ID") + "||";
    layout.HasDownloadRecord = true;
    layout.DownloadRecord = "|http://d.example|pkg.bin||" + ScrambleToken("DL-ID") + "|4096|";
    // These options are expected back only in volume 1's trailer.
    layout.Options = kOptShowActivityBar | kOptConfirmTempDrive;
    // Like the options, WriteAgentCopy 1 is expected only in volume 1.
    layout.WriteAgentCopy = 1;
    layout.CompressionLevel = level;
    // The entries are an in-memory run file with arguments, an empty file, a file read from disk
    // with its own time, a large text and a tiny last file. Each must come back whole and in this
    // order.
    layout.Files = {
        {"Engine.exe", "", Pseudorandom(90000, 1), kEngineTime, true, "/S"},
        {"empty.txt", "", "", 0, false, ""},
        {"big.bin", folder.Write("big.src", Pseudorandom(250000, 2)), "", PackFileTime(2001, 2, 3, 4, 5, 6), false, ""},
        {"text.txt", "", TextLines(400000), 0, false, ""},
        {"tail.txt", "", "tail", 0, false, ""},
    };
    return layout;
}

// Contents come from SourcePath when it is set, otherwise from Contents. Joined and extracted data
// are compared against this.
std::string SourceOf(const PackageFileEntry& entry) {
    return entry.SourcePath.empty() ? entry.Contents : FileText(entry.SourcePath);
}

// A read-back record tagged with the 1-based number of the volume it came from.
struct VolumeRecord : ReadBackRecord {
    int Volume;
};

// Every record of every volume, read from each trailer's PackageStart (past the header blocks
// in volume 1).
std::vector<VolumeRecord> ReadSetRecords(const std::vector<std::string>& paths) {
    std::vector<VolumeRecord> records;
    for (size_t v = 0; v < paths.size(); ++v) {
        InputFile file(paths[v]);
        PackageTrailer trailer;
        ReadTrailer(file, trailer);
        // For volume 1 the start comes from TGFileInfo::Create rather than from the trailer just
        // read. The test below expects that trailer's PackageStart to be the stub's 1024.
        int64_t start = v == 0 ? TGFileInfo::Create(paths[v]).Trailer().PackageStart : trailer.PackageStart;
        int64_t end = 0;
        for (ReadBackRecord& record : ReadRecordsFrom(file, start, &end))
            records.push_back({std::move(record), static_cast<int>(v + 1)});
        // The last record must end exactly at file size minus kTrailerLength, leaving no gap or
        // stray bytes before the trailer.
        EXPECT_EQ(end, PackageEnd(file) - kTrailerLength) << paths[v] << ": records end at the trailer";
    }
    return records;
}

PackageTrailer TrailerOf(const std::string& path) {
    InputFile file(path);
    PackageTrailer trailer;
    ReadTrailer(file, trailer);
    return trailer;
}

// Lists the names in the folder's directory that begin with prefix. rfind at position 0 is a
// starts-with test, so setup.exe also matches setup.exe.002.
std::vector<std::string> FilesIn(const ScratchFolder& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(folder.File(prefix)).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(VolumeWriter, EveryVolumeKeepsTheSizeAndCarriesItsOwnTrailer) {
    // Level 0 stores records and levels 1 and 9 compress them, as each record's frame is checked
    // below.
    for (int level : {0, 1, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ScratchFolder folder;
        PackageLayout layout = SetLayout(folder, level);
        std::string first = folder.File("setup.exe");
        VolumeSetResult set = WriteVolumeSet(layout, first, kVolumeSize);
        ASSERT_EQ(set.Error, "");
        ASSERT_GE(set.Paths.size(), 3u);

        std::vector<uint64_t> sizes;
        for (const PackageFileEntry& entry : layout.Files) sizes.push_back(SourceOf(entry).size());
        uint32_t space[kSpaceRequiredCount];
        // Every volume's trailer, not only volume 1's, must carry the SpaceRequired values
        // computed from these source sizes.
        ComputeSpaceRequired(layout.Files, sizes, space);
        std::vector<VolumeRecord> records = ReadSetRecords(set.Paths);
        // RecordCount counts pieces, not files: a file cut across volume ends adds one record per
        // piece.
        EXPECT_EQ(records.size(), set.RecordCount);

        for (size_t v = 0; v < set.Paths.size(); ++v) {
            const std::string& path = set.Paths[v];
            SCOPED_TRACE(path);
            bool isFirst = v == 0, isLast = v + 1 == set.Paths.size();
            char number[8];
            // The number is three digits after a dot, so the second volume is setup.exe.002, while
            // volume 1 keeps the plain name.
            std::snprintf(number, sizeof number, ".%03d", static_cast<int>(v + 1));
            EXPECT_EQ(path, isFirst ? first : first + number);
            InputFile file(path);
            EXPECT_LE(file.Size(), kVolumeSize);
            // Volumes are filled: what is left would not have taken the next record.
            if (!isLast) {
                // Allowed slack is 40 bytes for stored records and 256 for compressed ones; a
                // level 0 volume must therefore be at least 65496 bytes.
                EXPECT_GE(file.Size(), kVolumeSize - (level == 0 ? 40 : 256));
            }
            // Only volume 1 is an executable image. Its end marker equals its own size, not the
            // size of the whole set.
            EXPECT_EQ(IsPeImage(file), isFirst);
            if (isFirst) {
                EXPECT_EQ(ReadEndMarker(file), static_cast<uint64_t>(file.Size()));
            }

            PackageTrailer t = TrailerOf(path);
            EXPECT_EQ(t.Signature, kPackageSignature);
            // Volume 1's PackageStart matches the 1024-byte stub from SetLayout. Later volumes
            // have no stub and start at 0.
            EXPECT_EQ(t.PackageStart, isFirst ? 1024u : 0u);
            // Every volume reports three header blocks and the record count of the whole set.
            EXPECT_EQ(t.HeaderBlockCount, 3);
            EXPECT_EQ(t.FileCount, set.RecordCount);
            EXPECT_EQ(t.TrailerLength, kTrailerLength);
            // Each volume's checksum covers that volume's own bytes and must be a computed value,
            // never the not-compared one.
            EXPECT_EQ(t.StoredChecksum, PackageChecksum(path, kTrailerLength));
            EXPECT_NE(t.StoredChecksum, kChecksumNotCompared);
            // The continuation bit is set on all volumes but the last, and the layout's own
            // options appear only on volume 1.
            EXPECT_EQ(t.HasOption(kOptContinuesOnNextVolume), !isLast);
            uint8_t options = isFirst ? kOptShowActivityBar | kOptConfirmTempDrive : 0;
            EXPECT_EQ(t.Options & ~kOptContinuesOnNextVolume, options);
            EXPECT_EQ(t.WriteAgentCopy, isFirst ? 1 : 0);
            for (int i = 0; i < kSpaceRequiredCount; ++i) EXPECT_EQ(t.SpaceRequired[i], space[i]) << i;
        }
        // No file numbered one past the last volume may exist, so the set is exactly Paths.size()
        // volumes.
        EXPECT_FALSE(fs::exists(VolumePath(first, static_cast<int>(set.Paths.size()) + 1)));

        // Later volumes start with a file record at offset 0: no header blocks there.
        std::map<std::string, std::string> joined;
        std::map<std::string, std::set<int>> volumesOf;
        std::vector<std::string> order;
        // Records arrive in set order, so appending the pieces of each name rebuilds every whole
        // file.
        for (const VolumeRecord& r : records) {
            ASSERT_EQ(r.Error, "");
            EXPECT_EQ(r.Frame.Compressed, level > 0);
            RecordName name = ParseNameHeader(r.Header);
            ASSERT_FALSE(name.Name.empty()) << r.Header;
            // A name is added only when it differs from the previous one. Pieces of one file that
            // were not adjacent would list the name twice and fail the order check.
            if (order.empty() || order.back() != name.Name) order.push_back(name.Name);
            joined[name.Name] += r.Contents;
            volumesOf[name.Name].insert(r.Volume);
        }
        std::vector<std::string> expectedOrder;
        for (const PackageFileEntry& entry : layout.Files) {
            expectedOrder.push_back(entry.Name);
            EXPECT_TRUE(joined[entry.Name] == SourceOf(entry)) << entry.Name;
        }
        EXPECT_EQ(order, expectedOrder) << "the pieces of a file follow each other";
        EXPECT_GE(volumesOf["Engine.exe"].size(), 2u) << "90000 random bytes cannot fit in one volume";
        EXPECT_GE(volumesOf["big.bin"].size(), 2u);

        // The program to start: the "*" rides on its first piece, the file time on every piece.
        int enginePieces = 0;
        for (const VolumeRecord& r : records) {
            RecordName name = ParseNameHeader(r.Header);
            if (name.Name != "Engine.exe") continue;
            // Only the first piece of Engine.exe is marked as the run file, and only that piece
            // carries the /S arguments.
            EXPECT_EQ(name.IsRunFile, enginePieces == 0);
            if (name.IsRunFile) {
                EXPECT_EQ(name.RunArguments, "/S");
            }
            EXPECT_EQ(name.FileTime, kEngineTime);
            ++enginePieces;
        }
        EXPECT_GE(enginePieces, 2);

        int volumes = 0;
        // Starting from volume 1, VerifyPackage follows the continuation bits and must visit every
        // volume without finding a problem.
        EXPECT_EQ(VerifyPackage(first, &volumes), std::vector<std::string>{});
        EXPECT_EQ(volumes, static_cast<int>(set.Paths.size()));
    }
}

TEST(VolumeWriter, FirstVolumeNamedWith001GivesItsBaseNameToTheOthers) {
    ScratchFolder folder;
    // The first path already ends in .001, so later volumes replace that number rather than add a
    // second one. No plain setup.exe is made either.
    VolumeSetResult set = WriteVolumeSet(SetLayout(folder, 9), folder.File("setup.exe.001"), kVolumeSize);
    ASSERT_EQ(set.Error, "");
    ASSERT_GE(set.Paths.size(), 2u);
    EXPECT_EQ(set.Paths[0], folder.File("setup.exe.001"));
    EXPECT_EQ(set.Paths[1], folder.File("setup.exe.002"));
    EXPECT_FALSE(fs::exists(folder.File("setup.exe")));
    EXPECT_FALSE(fs::exists(folder.File("setup.exe.001.002")));
    EXPECT_EQ(VerifyPackage(set.Paths[0]), std::vector<std::string>{});
}

TEST(VolumeWriter, PackageThatFitsOneVolumeIsExactlyTheSinglePackage) {
    for (int level : {0, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ScratchFolder folder;
        PackageLayout layout = SetLayout(folder, level);
        layout.Options |= kOptContinuesOnNextVolume;  // the volume writer decides this bit itself
        // A 10 MiB volume (10 << 20) holds the whole package, so one volume is written and each
        // file stays a single record.
        VolumeSetResult set = WriteVolumeSet(layout, folder.File("set.exe"), 10 << 20);
        ASSERT_EQ(set.Error, "");
        EXPECT_EQ(set.Paths.size(), 1u);
        EXPECT_EQ(set.RecordCount, layout.Files.size());
        // The bit is cleared before WritePackage so both outputs come from the same options. The
        // single volume must then equal the plain package byte for byte.
        layout.Options &= static_cast<uint8_t>(~kOptContinuesOnNextVolume);
        ASSERT_EQ(WritePackage(layout, folder.File("single.exe")), "");
        EXPECT_TRUE(FileText(folder.File("set.exe")) == FileText(folder.File("single.exe")));
    }
}

// Each refusal must report its reason and return no paths. It must also leave no file starting
// with setup.exe, including volumes written before the failure.
TEST(VolumeWriter, RefusalsLeaveNoVolumeBehind) {
    struct Case {
        const char* why;
        std::function<void(PackageLayout&, const ScratchFolder&)> adjust;
        int64_t volumeSize;
        const char* expected;
    } cases[] = {
        {"header part larger than a volume", [](PackageLayout&, const ScratchFolder&) {}, 1024,
         "too small: volume 1 needs"},
        {"no room for even one record",
         [](PackageLayout& l, const ScratchFolder&) {
             // A default layout replaces SetLayout's, with records stored and one 3-byte file.
             l = PackageLayout{};
             l.CompressionLevel = 0;
             l.Files = {{"x.bin", "", "abc", 0, false, ""}};  // header "|x.bin|0|" + zero byte: 10 bytes
         },
         // Volume 1 holds the two empty header blocks; a later volume has room for a 10-byte
         // record body, the name header without a byte of contents.
         74 + 4 + 10, "too small for a record of x.bin"},
        {"source missing after volumes were written",
         [](PackageLayout& l, const ScratchFolder& f) { l.Files[4].SourcePath = f.File("gone.bin"); }, kVolumeSize,
         "cannot open"},
        {"more volumes than three digits can number",
         [](PackageLayout& l, const ScratchFolder&) {
             // 12000 bytes at 10 bytes per volume would need 1200 volumes, more than the 999 that
             // .001 to .999 can name.
             l = PackageLayout{};
             l.CompressionLevel = 0;
             l.Files = {{"x.bin", "", std::string(12000, 'x'), 0, false, ""}};
         },
         74 + 4 + 10 + 10, "more than 999 volumes"},  // 10 bytes of contents per volume
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScratchFolder folder;
        // Every case starts from the full level 9 layout. The tail.txt case relies on index 4
        // being the last file, so its missing source is met only after earlier volumes exist.
        PackageLayout layout = SetLayout(folder, 9);
        c.adjust(layout, folder);
        VolumeSetResult set = WriteVolumeSet(layout, folder.File("setup.exe"), c.volumeSize);
        // Only a fragment of the message is matched, so the error may carry further detail.
        EXPECT_NE(set.Error.find(c.expected), std::string::npos) << set.Error;
        EXPECT_TRUE(set.Paths.empty());
        EXPECT_EQ(FilesIn(folder, "setup.exe"), std::vector<std::string>{});
    }
}

// Each check must name the faulty volume with its number and path.
TEST(VolumeSetVerify, NamesTheVolumeAtFault) {
    ScratchFolder folder;
    PackageLayout layout = SetLayout(folder, 9);
    VolumeSetResult set = WriteVolumeSet(layout, folder.File("setup.exe"), kVolumeSize);
    ASSERT_EQ(set.Error, "");
    ASSERT_GE(set.Paths.size(), 3u);
    // The second volume of a build with one more file: sound on its own, foreign to this set.
    PackageLayout other = layout;
    other.Files.push_back({"extra.txt", "", "x", 0, false, ""});
    VolumeSetResult otherSet = WriteVolumeSet(other, folder.File("other.exe"), kVolumeSize);
    ASSERT_EQ(otherSet.Error, "");
    // Volumes 2 and 3 are kept as bytes so that each case can restore them.
    const std::string second = FileText(set.Paths[1]), third = FileText(set.Paths[2]);

    struct Case {
        const char* why;
        std::function<void()> spoil;
        std::string expected;
    } cases[] = {
        {"second volume missing", [&] { fs::remove(set.Paths[1]); },
         "volume 2 (" + set.Paths[1] + "): missing; volume 1 says the package goes on in it"},
        {"byte flipped in the third volume",
         [&] {
             std::string bytes = third;
             // XOR with 0x20 flips one bit of byte 100, so volume 3's stored checksum no longer
             // matches.
             bytes[100] ^= 0x20;
             folder.Write("setup.exe.003", bytes);
         },
         "volume 3 (" + set.Paths[2] + "): checksum mismatch"},
        {"second volume from another build", [&] { folder.Write("setup.exe.002", FileText(otherSet.Paths[1])); },
         "volume 2 (" + set.Paths[1] + "): FileCount, SpaceRequired differ from volume 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Restoring both volumes and requiring a sound set first means each case sees only its own
        // damage.
        folder.Write("setup.exe.002", second);
        folder.Write("setup.exe.003", third);
        ASSERT_EQ(VerifyPackage(set.Paths[0]), std::vector<std::string>{});
        c.spoil();
        std::vector<std::string> problems = VerifyPackage(set.Paths[0]);
        bool named = false;
        // VerifyPackage may report several problems; the case passes if any one names the expected
        // volume and fault.
        for (const std::string& p : problems) named = named || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(named) << (problems.empty() ? "no problem found" : problems[0]);
    }
}

namespace {

// The extraction's host for a set whose volumes are all present: no user, no window.
class QuietHost : public FileSystemHost {
public:
    // Counts disk requests; the round trip expects none, since every volume lies beside the first.
    int DiskRequests = 0;
    std::vector<std::string> Errors;
    void Progress(ExtractProgressKind, int64_t, int64_t, int64_t) override {}
    void PumpMessages() override {}
    void Wait(int) override {}
    void DebugLine(const std::string&) override {}
    bool AskForDisk(const std::string&, const std::string&, const std::string&, int) override {
        ++DiskRequests;
        // Declining the disk makes the extraction stop rather than wait for a user.
        return false;
    }
    // Errors are kept so the test can require that there were none.
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void EjectDisk(const std::string&) override {}
    void RegisterAutoPlayCancel() override {}
};

}  // namespace

TEST(VolumeSetRoundTrip, ThreeVolumesExtractToTheSameFiles) {
    for (int level : {0, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ScratchFolder folder;
        PackageLayout layout = SetLayout(folder, level);
        // With text.txt cut to 50000 bytes, each level with its own volume size needs exactly
        // three volumes.
        layout.Files[3].Contents.resize(50000);  // so that both levels need three volumes
        int64_t volumeSize = level == 0 ? 170000 : 150000;
        VolumeSetResult set = WriteVolumeSet(layout, folder.File("setup.exe"), volumeSize);
        ASSERT_EQ(set.Error, "");
        ASSERT_EQ(set.Paths.size(), 3u);

        QuietHost host;
        ExtractRequest request;
        request.PackagePath = set.Paths[0];
        request.TargetFolder = folder.File("out");
        ExtractResult result = ExtractPackage(request, host);

        EXPECT_TRUE(result.ChecksumOk);
        // RunName joins the run file, the * mark and its arguments.
        EXPECT_EQ(result.RunName, "Engine.exe*/S");
        EXPECT_EQ(result.FilesWritten, static_cast<int>(set.RecordCount));
        EXPECT_EQ(result.FilesFailed, 0);
        EXPECT_EQ(host.DiskRequests, 0);
        EXPECT_TRUE(host.Errors.empty());
        for (const PackageFileEntry& entry : layout.Files) {
            SCOPED_TRACE(entry.Name);
            std::string extracted = folder.File("out/" + entry.Name);
            ASSERT_TRUE(fs::exists(extracted));
            EXPECT_TRUE(FileText(extracted) == SourceOf(entry));
        }
        // The out folder must hold exactly the layout's files and nothing more.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("out")), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(layout.Files.size()));
    }
}
