// The writer's packages read back exactly; damaged packages never crash the reader.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "foundation/sub_list.h"
#include "package/identity_token.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/package_report.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"
#include "record_reading.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"

namespace {

// Seeds the generator, so every run builds the same bytes; each 32-bit draw keeps only its low
// byte after the cast to char.
std::string Pseudorandom(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

PackageLayout SampleLayout(int level) {
    PackageLayout layout;
    layout.Stub = StubImage(1024);
    layout.LanguageTable = "\x02\x01" "English\x01s0=Setup\x01\x02\x01" "German\x01s0=Installation\x01\x02";
    // The token goes in scrambled; IdentityToken(true) must descramble it back to "AGENT-ID".
    layout.AgentRecord = "|http://u.example|upd.ini|agent.exe|" + ScrambleToken("AGENT-ID") + "||";
    layout.HasDownloadRecord = true;
    layout.DownloadRecord = "|http://d.example|pkg.bin||" + ScrambleToken("DL-ID") + "|4096|";
    layout.Options = kOptShowActivityBar | kOptCopyToTempFirst;
    layout.AskBeforeDownload = 1;
    layout.CompressionLevel = level;
    // Entry fields in order: name, source path (empty here, so Contents is written), contents,
    // packed time, run-file flag and extra text.
    layout.Files = {
        {"Engine.exe", "", Pseudorandom(70000, 1), PackFileTime(2024, 3, 7, 10, 20, 30), true, "/S /LOG=a|b"},
        {"empty.txt", "", "", 0, false, ""},
        {"data.bin", "", std::string(300000, 'a'), PackFileTime(1999, 12, 31, 23, 59, 58), false, ""},
        {"DATA.bin", "", "tail", 0, false, ""},
    };
    return layout;
}

// Records begin at the trailer's PackageStart, just past the header blocks, so this depends on the
// trailer being read correctly first.
std::vector<ReadBackRecord> ReadAllRecords(const std::string& path) {
    InputFile file(path);
    return ReadRecordsFrom(file, TGFileInfo::Create(path).Trailer().PackageStart);
}

}  // namespace

// Level 0 must give stored records, and levels 1 and 9 deflated ones, while every field reads back
// the same at all three levels.
TEST(PackageWriter, RoundTripsEveryFieldAndRecord) {
    for (int level : {0, 1, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ScratchFolder folder;
        PackageLayout layout = SampleLayout(level);
        std::string path = folder.File("setup.exe");
        ASSERT_EQ(WritePackage(layout, path), "");

        TGFileInfo info = TGFileInfo::Create(path);
        const PackageTrailer& t = info.Trailer();
        EXPECT_EQ(t.Signature, kPackageSignature);
        // Three header blocks because HasDownloadRecord adds the download record after the
        // language table and agent record.
        EXPECT_EQ(t.HeaderBlockCount, 3);
        EXPECT_EQ(t.FileCount, 4u);
        EXPECT_EQ(t.TrailerLength, 74u);
        EXPECT_TRUE(info.ShowActivityBar());
        EXPECT_TRUE(info.CopyToTempFirst());
        EXPECT_FALSE(info.ConfirmTempDrive());
        EXPECT_TRUE(info.AskBeforeDownload());
        EXPECT_FALSE(info.DownloadPackage());
        EXPECT_EQ(info.LanguageTable(), layout.LanguageTable);
        EXPECT_EQ(info.IdentityToken(true), "AGENT-ID");
        EXPECT_EQ(info.DownloadIdentityToken(true), "DL-ID");

        InputFile file(path);
        // The writer stamps the stub's end marker with the finished file size, so anything
        // appended later falls outside the package.
        EXPECT_EQ(ReadEndMarker(file), static_cast<uint64_t>(file.Size()));
        EXPECT_EQ(PackageChecksum(path, 74), t.StoredChecksum);
        // Guards against the writer storing kChecksumNotCompared instead of a real sum.
        EXPECT_NE(t.StoredChecksum, kChecksumNotCompared);

        std::vector<ReadBackRecord> records = ReadAllRecords(path);
        ASSERT_EQ(records.size(), 4u);
        // Records come back in layout order, so index i matches layout.Files[i].
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(layout.Files[i].Name);
            EXPECT_EQ(records[i].Error, "");
            EXPECT_EQ(records[i].Frame.Compressed, level > 0);
            EXPECT_EQ(records[i].Contents, layout.Files[i].Contents);
        }
        // The extra text holds "|" and the run marker is "*", so the next free delimiter is "^".
        EXPECT_EQ(records[0].Header, "^Engine.exe*/S /LOG=a|b^" + std::to_string(PackFileTime(2024, 3, 7, 10, 20, 30)) + "^");
        // A file time of 0 is written as the digit 0, and "|" is free here, so it stays the
        // delimiter.
        EXPECT_EQ(records[1].Header, "|empty.txt|0|");
        EXPECT_EQ(records[2].Header, "|data.bin|" + std::to_string(PackFileTime(1999, 12, 31, 23, 59, 58)) + "|");
        // A sound package yields an empty problem list.
        EXPECT_EQ(VerifyPackage(path), std::vector<std::string>{});
    }
}

// Entry i of the table is for clusters of 256 << i bytes. Each file is rounded up to whole
// clusters: 70000 bytes with 4096-byte clusters is 18 clusters, or 73728 bytes, and 300004 bytes
// is 74 clusters, or 303104 bytes. empty.txt adds nothing.
TEST(PackageWriter, SpaceTableRoundsEachFileToClusters) {
    // data.bin and DATA.bin are one file of 300004 bytes; Engine.exe 70000; empty.txt 0.
    PackageLayout layout = SampleLayout(9);
    // Sizes line up with layout.Files; DATA.bin's 4 bytes join data.bin's 300000.
    std::vector<uint64_t> sizes = {70000, 0, 300000, 4};
    uint32_t table[kSpaceRequiredCount];
    ComputeSpaceRequired(layout.Files, sizes, table);
    EXPECT_EQ(table[0], 70144u + 300032u);   // 256-byte clusters
    EXPECT_EQ(table[4], 73728u + 303104u);   // 4096
    EXPECT_EQ(table[8], 131072u + 327680u);  // 65536
}

// With an empty stub there is no end marker, so the reader must find the trailer at the physical
// end and the checksum must still match.
TEST(PackageWriter, BarePackageHasNoStubAndStartsAtZero) {
    ScratchFolder folder;
    PackageLayout layout = SampleLayout(6);
    layout.Stub.clear();
    std::string path = folder.File("volume.pkg");
    ASSERT_EQ(WritePackage(layout, path), "");
    TGFileInfo info = TGFileInfo::Create(path);
    EXPECT_EQ(info.LanguageTable(), layout.LanguageTable);
    EXPECT_EQ(PackageChecksum(path, 74), info.Trailer().StoredChecksum);
    EXPECT_EQ(VerifyPackage(path), std::vector<std::string>{});
}

TEST(PackageWriter, RefusesWhatCannotBeRead) {
    ScratchFolder folder;
    struct Case {
        const char* why;
        std::function<void(PackageLayout&)> spoil;
    } cases[] = {
        {"stub without PE at 256", [](PackageLayout& l) { l.Stub[256] = 'X'; }},
        {"stub with a package", [](PackageLayout& l) { l.Stub[252] = 1; }},
        {"name with a folder", [](PackageLayout& l) { l.Files[1].Name = "sub\\x.txt"; }},
        {"name going up", [](PackageLayout& l) { l.Files[1].Name = ".."; }},
        {"name with a drive", [](PackageLayout& l) { l.Files[1].Name = "C:x"; }},
        {"empty name", [](PackageLayout& l) { l.Files[1].Name = ""; }},
        {"two programs to start", [](PackageLayout& l) { l.Files[2].IsRunFile = true; }},
        {"level out of range", [](PackageLayout& l) { l.CompressionLevel = 10; }},
        {"missing source file", [](PackageLayout& l) { l.Files[1].SourcePath = "/nonexistent/file"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PackageLayout layout = SampleLayout(9);
        c.spoil(layout);
        std::string path = folder.File("bad.exe");
        EXPECT_NE(WritePackage(layout, path), "");
        EXPECT_FALSE(InputFile(path).IsOpen()) << "a failed build leaves no file";
    }
}

// A 3 MiB file is read from its SourcePath with Contents left empty. The comparison sits inside
// EXPECT_TRUE so a failure does not print two 3 MiB strings.
TEST(PackageWriter, StreamsFilesFromDisk) {
    ScratchFolder folder;
    std::string big = Pseudorandom(3 << 20, 7);
    PackageLayout layout;
    layout.Stub = StubImage(512);
    layout.Files.push_back({"big.bin", folder.Write("big.bin", big), "", 0, false, ""});
    std::string path = folder.File("setup.exe");
    ASSERT_EQ(WritePackage(layout, path), "");
    std::vector<ReadBackRecord> records = ReadAllRecords(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].Contents == big);
}

// Each case damages the good package in one way, and the phrase expected for it must appear in at
// least one reported problem. std::string(bytes).replace works on a copy, which keeps bytes intact
// for the cases after it.
TEST(PackageVerify, NamesTheProblem) {
    ScratchFolder folder;
    std::string good = folder.File("good.exe");
    ASSERT_EQ(WritePackage(SampleLayout(9), good), "");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(good, bytes));
    int64_t firstRecord = TGFileInfo::Create(good).Trailer().PackageStart;

    struct Case {
        const char* why;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"flipped byte inside a record", std::string(bytes).replace(firstRecord + 100, 1, "\x5A"), "checksum mismatch"},
        {"cut in the middle", bytes.substr(0, bytes.size() / 2), "end marker"},
        {"empty file", "", "too short"},
        {"not a package", std::string(5000, 'x'), "no package signature"},
        {"record length beyond the end",
         std::string(bytes).replace(firstRecord, 4, U32(0x7FFFFFF0)), "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> problems = VerifyPackage(folder.Write("bad.exe", c.bytes));
        ASSERT_FALSE(problems.empty());
        bool named = false;
        // Several problems may be reported, so any one of them may carry the phrase.
        for (const std::string& p : problems) named = named || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(named) << problems[0];
    }
}

// Every truncation and a series of random corruptions of a real package: the reader and the
// checks must finish, keep their strings within the file, and report something.
TEST(HostilePackages, TruncatedOrCorruptedNeverCrash) {
    // Two files are cut to 3000 bytes to keep the package small, since every truncation is read
    // three ways.
    ScratchFolder folder;
    std::string good = folder.File("good.exe");
    PackageLayout layout = SampleLayout(9);
    layout.Files[0].Contents.resize(3000);
    layout.Files[2].Contents.resize(3000);
    ASSERT_EQ(WritePackage(layout, good), "");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(good, bytes));

    std::mt19937 generator(42);
    // The step 1 + cut / 64 tries every length below 64 and then widens; at cut 640 the step is
    // 11.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 64) {
        std::string path = folder.Write("cut.exe", bytes.substr(0, cut));
        TGFileInfo info = TGFileInfo::Create(path);
        // Text read from a truncated file can never be longer than the bytes kept.
        EXPECT_LE(info.LanguageTable().size() + info.AgentRecord().size() + info.DownloadRecord().size(), cut);
        ListPackage(path);
        // Only from 74 bytes on, the trailer's length, must verification report a problem.
        if (cut >= 74) {
            EXPECT_FALSE(VerifyPackage(path).empty()) << "cut at " << cut;
        }
    }
    // 300 rounds change one to four bytes each, and generator 42 makes them repeat exactly. Every
    // third round aims at the last 80 bytes, which cover the 74-byte trailer. The results of
    // ListPackage and VerifyPackage are ignored; they only have to return.
    for (int round = 0; round < 300; ++round) {
        std::string spoiled = bytes;
        int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i) {
            size_t where = generator() % spoiled.size();
            if (round % 3 == 0) where = spoiled.size() - 1 - generator() % 80;  // aim at the trailer
            spoiled[where] = static_cast<char>(generator());
        }
        std::string path = folder.Write("spoiled.exe", spoiled);
        TGFileInfo info = TGFileInfo::Create(path);
        EXPECT_LE(info.LanguageTable().size(), spoiled.size());
        ListPackage(path);
        VerifyPackage(path);
    }
}

// The length word claims far more than the file holds. The reader clamps it, so the language table
// runs to the end of the file and PackageStart lands at the file size, leaving nothing for the
// agent record.
TEST(HostilePackages, HeaderBlockLongerThanTheFileKeepsWhatIsThere) {
    PackageTrailer trailer = SampleTrailer(0);
    std::string bytes = U32(0xFFFFFF00) + "abc" + TrailerBytes(trailer);
    ScratchFolder folder;
    TGFileInfo info = TGFileInfo::Create(folder.Write("long.pkg", bytes));
    // The text runs to the end of the file (it swallows the trailer bytes), no further.
    EXPECT_EQ(info.LanguageTable().size(), bytes.size() - 4);
    EXPECT_EQ(info.AgentRecord(), "");
    EXPECT_EQ(info.Trailer().PackageStart, bytes.size());
}

// Each length would place the trailer start outside the file or inside its own 74 bytes. The
// stored length reads back capped at 74, and no signature or language table is found.
TEST(HostilePackages, TrailerLengthsThatPointOutsideTheFile) {
    ScratchFolder folder;
    const uint32_t lengths[] = {0, 3, 4, 5, 1000000, 0xFFFFFFFF};
    for (uint32_t length : lengths) {
        SCOPED_TRACE(length);
        PackageTrailer trailer = SampleTrailer(0);
        trailer.TrailerLength = length;
        std::string path = folder.Write("p.pkg", std::string(10, 'x') + TrailerBytes(trailer));
        TGFileInfo info = TGFileInfo::Create(path);
        EXPECT_EQ(info.Trailer().TrailerLength, std::min<uint32_t>(length, 74));
        EXPECT_FALSE(info.HasSignature());
        EXPECT_EQ(info.LanguageTable(), "");
    }
    EXPECT_FALSE(TGFileInfo::Create(folder.Write("empty", "")).HasSignature());
    // A file that cannot be opened leaves a zeroed trailer, and its accessors return empty or
    // false.
    TGFileInfo missing = TGFileInfo::Create(folder.File("missing"));
    EXPECT_EQ(missing.Trailer().TrailerLength, 0u);
    EXPECT_EQ(missing.Trailer().HeaderBlockCount, 0);
    EXPECT_FALSE(missing.IsUpdateAgent());
    EXPECT_EQ(missing.AgentFileName(), "");
}

// The same plain token scrambled twice gives different stored text, so TokensMatch must compare
// descrambled tokens, and it tells "SAME" from "same".
TEST(TokensMatch, ComparesDescrambledDownloadTokens) {
    ScratchFolder folder;
    auto withToken = [&](const std::string& name, const std::string& token) {
        PackageLayout layout = SampleLayout(1);
        layout.DownloadRecord = "|u|p||" + token + "|1|";
        EXPECT_EQ(WritePackage(layout, folder.File(name)), "");
        return TGFileInfo::Create(folder.File(name));
    };
    TGFileInfo a = withToken("a.exe", ScrambleToken("SAME"));
    TGFileInfo b = withToken("b.exe", ScrambleToken("SAME"));
    TGFileInfo c = withToken("c.exe", ScrambleToken("same"));
    EXPECT_NE(a.DownloadIdentityToken(false), b.DownloadIdentityToken(false));
    EXPECT_TRUE(a.TokensMatch(b));
    EXPECT_FALSE(a.TokensMatch(c));
}
