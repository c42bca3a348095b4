// Locating the trailer, the end marker, the checksum and the space table.
#include <gtest/gtest.h>

#include "package/package_file.h"
#include "package/tgfileinfo.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"

namespace {

const std::string kLanguages = "\x02\x01" "English\x01s0=Setup\x01\x02";
const std::string kAgent = "|http://updates.example/app|dir\\upd.v2.ini|agent.exe|TOKEN|1|";

// Stub of 600 bytes, two header blocks, no records, trailer.
std::string PackageAfterStub(uint32_t endMarker) {
    std::string body = HeaderBlock(kLanguages) + HeaderBlock(kAgent);
    std::string file = StubImage(600, endMarker) + body + TrailerBytes(SampleTrailer(600));
    return file;
}

}  // namespace

TEST(ReadTrailer, FromThePhysicalEndAndThroughTheEndMarker) {
    ScratchFolder folder;
    std::string plain = PackageAfterStub(0);
    uint32_t end = static_cast<uint32_t>(plain.size());
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no end marker, package at the physical end", plain},
        {"end marker, nothing after it", PackageAfterStub(end)},
        {"end marker, data appended", PackageAfterStub(end) + std::string(5000, '\x4A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGFileInfo info = TGFileInfo::Create(folder.Write("setup.exe", c.bytes));
        const PackageTrailer& t = info.Trailer();
        EXPECT_EQ(t.Signature, kPackageSignature);
        EXPECT_EQ(t.FormatByte, 1);
        EXPECT_EQ(t.FileCount, 1u);
        EXPECT_EQ(t.SpaceRequired[8], 1008u);
        EXPECT_TRUE(info.ConfirmTempDrive());
        EXPECT_TRUE(info.AgentRunLog());
        EXPECT_FALSE(info.ShowActivityBar());
        EXPECT_TRUE(info.WriteAgentCopy());
        EXPECT_TRUE(info.IsUpdateAgent());
        EXPECT_EQ(t.TrailerLength, 74u);
        EXPECT_EQ(info.LanguageTable(), kLanguages);
        EXPECT_EQ(info.AgentRecord(), kAgent);
        EXPECT_EQ(info.DownloadRecord(), "");
        // PackageStart moves past the two header blocks.
        EXPECT_EQ(t.PackageStart, 600u + 4 + kLanguages.size() + 4 + kAgent.size());
    }
}

TEST(ReadTrailer, ShortTrailerFillsOnlyItsLeadingFields) {
    // An older layout: 60 bytes, its length field in its last four bytes.
    PackageTrailer full = SampleTrailer(0);
    std::string bytes = TrailerBytes(full).substr(0, 56) + U32(60);
    ScratchFolder folder;
    InputFile file(folder.Write("old.pkg", std::string(100, 'x') + bytes));
    PackageTrailer t;
    ReadTrailer(file, t);
    EXPECT_EQ(t.TrailerLength, 60u);
    EXPECT_EQ(t.Signature, kPackageSignature);
    EXPECT_EQ(t.SpaceRequired[6], 1006u);  // bytes 52..55, the last one read
    EXPECT_EQ(t.SpaceRequired[7], 0u);
    EXPECT_EQ(t.SpaceRequired[8], 0u);
    EXPECT_EQ(t.Options, 0);
    EXPECT_EQ(t.WriteAgentCopy, 0);
    EXPECT_EQ(t.IsUpdateAgent, 0);
}

TEST(ReadTrailer, HeaderBlockCountZeroReadsAsTwo) {
    PackageTrailer trailer = SampleTrailer(0);
    trailer.HeaderBlockCount = 0;
    ScratchFolder folder;
    std::string path = folder.Write("p.pkg", HeaderBlock(kLanguages) + HeaderBlock(kAgent) + TrailerBytes(trailer));
    TGFileInfo info = TGFileInfo::Create(path);
    EXPECT_EQ(info.Trailer().HeaderBlockCount, 2);
    EXPECT_EQ(info.AgentRecord(), kAgent);
    EXPECT_EQ(info.DownloadRecord(), "");
}

TEST(ReadTrailer, ThirdHeaderBlockIsTheDownloadRecord) {
    PackageTrailer trailer = SampleTrailer(0);
    trailer.HeaderBlockCount = 3;
    std::string download = "|http://dl.example/files|product.pkg|1|TOK|52428800|";
    ScratchFolder folder;
    std::string path = folder.Write(
        "web.exe", HeaderBlock(kLanguages) + HeaderBlock(kAgent) + HeaderBlock(download) + TrailerBytes(trailer));
    TGFileInfo info = TGFileInfo::Create(path);
    EXPECT_EQ(info.DownloadURL(), "http://dl.example/files");
    EXPECT_EQ(info.PackageFileName(), "product.pkg");
    EXPECT_TRUE(info.AlwaysDownload());
    EXPECT_EQ(info.DownloadIdentityToken(false), "TOK");
    EXPECT_EQ(info.PackageSize(), "52428800");
    // The agent record's fields.
    EXPECT_EQ(info.UpdateLocation(), "http://updates.example/app");
    EXPECT_EQ(info.UpdateDescriptionName(), "upd.v2.ini");
    EXPECT_EQ(info.AgentFileName(), "agent.exe");
    EXPECT_EQ(info.IdentityToken(false), "TOKEN");
    EXPECT_TRUE(info.HideSetup());
}

TEST(ReadEndMarker, HighAndLowHalves) {
    ScratchFolder folder;
    std::string image = StubImage(300, 0x01020304);
    image.replace(248, 4, U32(5));
    InputFile file(folder.Write("m.exe", image));
    EXPECT_TRUE(IsPeImage(file));
    EXPECT_EQ(ReadEndMarker(file), (uint64_t{5} << 32) | 0x01020304);
    InputFile tiny(folder.Write("tiny", "MZ"));
    EXPECT_FALSE(IsPeImage(tiny));
    EXPECT_EQ(ReadEndMarker(tiny), 0u);
}

TEST(SpaceForClusterSize, LastThresholdReachedWins) {
    PackageTrailer t = SampleTrailer(0);  // SpaceRequired[i] = 1000 + i
    struct {
        uint32_t cluster;
        uint32_t expected;
    } cases[] = {{0, 1000},    {256, 1000},  {511, 1000},  {512, 1001},   {1024, 1002},   {3000, 1003},
                 {4096, 1004}, {8191, 1004}, {32768, 1007}, {65536, 1008}, {1u << 20, 1008}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cluster);
        EXPECT_EQ(SpaceForClusterSize(t, c.cluster), c.expected);
    }
}

// Checksums below were worked out by hand from the summing rule.
TEST(PackageChecksum, SumsWordsThatHaveFiveBytesOfRangeAfterThem) {
    ScratchFolder folder;
    // 16 bytes of range before a 74-byte trailer: only the first two words count.
    std::string bytes = U32(1) + U32(2) + U32(100) + U32(1000) + std::string(74, '\xFF');
    EXPECT_EQ(PackageChecksum(folder.Write("small", bytes), 74), 3u);
    // 17 bytes of range: word 3 has exactly five bytes after it and counts too.
    bytes = U32(1) + U32(2) + U32(100) + U32(1000) + std::string(1, '\0') + std::string(74, '\xFF');
    EXPECT_EQ(PackageChecksum(folder.Write("small17", bytes), 74), 103u);
}

TEST(PackageChecksum, EveryBlockWithRangeLeftAdds1234) {
    ScratchFolder folder;
    // 8292 bytes of words of value 1; range 8218 bytes: 2053 words count, and both full
    // blocks end with more than four bytes of range ahead: 2053 + 2 * 1234.
    std::string bytes;
    for (int i = 0; i < 8292 / 4; ++i) bytes += U32(1);
    EXPECT_EQ(PackageChecksum(folder.Write("blocks", bytes), 74), 4521u);
}

TEST(PackageChecksum, ExecutableSkipsItsStubAndStopsAtTheEndMarker) {
    ScratchFolder folder;
    std::string image = StubImage(512, 1000);
    for (int i = 0; i < (1050 - 512) / 4; ++i) image += U32(1);
    image += "xx";  // 1050 bytes: data after the package does not change the sum
    // Range 1000 - 74 - 512 = 414 bytes from offset 512: 102 words count.
    EXPECT_EQ(PackageChecksum(folder.Write("setup.exe", image), 74), 102u);
    // The same bytes without an end marker are summed from 0 to the physical end.
    image.replace(252, 4, U32(0));
    uint32_t words = (1050 - 74 - 5) / 4;  // 242; the stub's words are zero apart from MZ and PE
    uint32_t stubWords = ('M' | 'Z' << 8) + ('P' | 'E' << 8);
    EXPECT_EQ(PackageChecksum(folder.Write("nomarker.exe", image), 74), words - (512 / 4) + stubWords);
}

TEST(PackageChecksum, ReadsOnWhileBlocksComeBackFull) {
    // An end marker beyond the file leaves range ahead at the physical end, so every block
    // read adds 1234, including the empty read after a last block that was full.
    ScratchFolder folder;
    EXPECT_EQ(PackageChecksum(folder.Write("full.exe", StubImage(512 + 8192, 20000)), 74), 3u * 1234u);
    EXPECT_EQ(PackageChecksum(folder.Write("part.exe", StubImage(512 + 7680, 20000)), 74), 2u * 1234u);
}

TEST(PackageChecksum, SizeLimitOfFiftyMebibytes) {
    ScratchFolder folder;
    auto sparse = [&](const std::string& name, int64_t size) {
        OutputFile out(folder.File(name));
        out.Seek(size - 1);
        out.Write("", 1);
        out.Close();
        return folder.File(name);
    };
    // One byte over the limit: never read, always passes.
    EXPECT_EQ(PackageChecksum(sparse("over", kChecksumSizeLimit + 1), 74), kChecksumNotCompared);
    // At the limit it is summed: zeros, and 12799 of its 12800 blocks end with range ahead.
    EXPECT_EQ(PackageChecksum(sparse("at", kChecksumSizeLimit), 74), 12799u * 1234u);
    EXPECT_EQ(PackageChecksum(folder.File("missing"), 74), 0u);
}

TEST(PackageChecksum, PassesWhenEqualOrEitherIs1234) {
    EXPECT_TRUE(ChecksumPasses(7, 7));
    EXPECT_TRUE(ChecksumPasses(1234, 7));
    EXPECT_TRUE(ChecksumPasses(7, 1234));
    EXPECT_FALSE(ChecksumPasses(7, 8));
}
