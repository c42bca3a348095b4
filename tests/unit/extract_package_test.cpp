// Unpacking packages and volume sets into a folder: what is written, what is reported, and how
// damaged or hostile packages are refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "foundation/sub_list.h"
#include "package/extract_package.h"
#include "package/file_system_host.h"
#include "package/package_file.h"
#include "package/package_writer.h"
#include "package/record_names.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// One recorded Progress callback; the defaulted equality lets the tests compare a whole call, kind
// and all three numbers, in a single expectation.
struct ProgressCall {
    ExtractProgressKind Kind;
    int64_t Count, Step, Position;
    bool operator==(const ProgressCall&) const = default;
};

// Plays the launcher: records what the extraction shows and answers disk requests from a list.
class RecordingHost : public FileSystemHost {
public:
    std::vector<ProgressCall> ProgressCalls;
    std::vector<std::string> Lines, Errors, DiskTexts, Ejected;
    int AutoPlayRegistrations = 0;
    // Called for each disk request; returns the user's choice.
    std::function<bool()> OnDiskRequest = [] { return false; };
    // The file opened n-th (from 1) fails to open as on a full disk; 0: none does.
    int FailOpening = 0;
    // Counts every OpenOutput call over the host's life, so a test that reuses the host across
    // cases must reset it together with FailOpening.
    int Opened = 0;

    // Calls are kept in arrival order, so index 0 is the first call the extraction made.
    void Progress(ExtractProgressKind kind, int64_t count, int64_t step, int64_t position) override {
        ProgressCalls.push_back({kind, count, step, position});
    }
    void PumpMessages() override {}
    // Waits return at once, so any pause the extraction requests costs the tests no time.
    void Wait(int) override {}
    void DebugLine(const std::string& text) override { Lines.push_back(text); }
    // The four arguments are joined with bars into one string, so one comparison checks text,
    // caption, buttons and charset together, e.g. "...|Attention|&OK|&Cancel|177".
    bool AskForDisk(const std::string& text, const std::string& caption, const std::string& buttons,
                    int charset) override {
        DiskTexts.push_back(text + "|" + caption + "|" + buttons + "|" + std::to_string(charset));
        return OnDiskRequest();
    }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void EjectDisk(const std::string& path) override { Ejected.push_back(path); }
    void RegisterAutoPlayCancel() override { ++AutoPlayRegistrations; }
    // On the FailOpening-th call this returns null with an empty refusal and errno set to ENOSPC,
    // so the extraction sees the open fail as it would on a full disk; every other call goes to
    // the real file-system host.
    std::unique_ptr<WriteTarget> OpenOutput(const std::string& path, WriteMode mode, std::string& refusal) override {
        if (++Opened == FailOpening) {
            refusal.clear();
            errno = ENOSPC;
            return nullptr;
        }
        return FileSystemHost::OpenOutput(path, mode, refusal);
    }

    // Only kStep calls are counted; the bool comparison adds 1 or 0 per call.
    int Steps() const {
        int steps = 0;
        for (const auto& call : ProgressCalls) steps += call.Kind == ExtractProgressKind::kStep;
        return steps;
    }
    bool HasLineStarting(const std::string& start) const {
        // rfind with position 0 can only match at the start, so this is a prefix test.
        for (const auto& line : Lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
};

// compressBound gives the largest size compress2 can produce; compress2 writes the real size back
// into size, and the buffer is then cut to it.
std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 6);
    out.resize(size);
    return out;
}

// A compressed record is a 4-byte length followed by the zlib stream, so byte 4 is the stream's
// first byte; the damaged-record test relies on this offset.
std::string CompressedRecord(const std::string& body) {
    std::string packed = Deflate(body);
    return U32(static_cast<uint32_t>(packed.size())) + packed;
}

// Two header blocks holding "languages" and "agent", the same contents the written layouts use for
// LanguageTable and AgentRecord.
const std::string kHeaderBlocks = HeaderBlock("languages") + HeaderBlock("agent");

class ExtractTest : public ::testing::Test {
protected:
    // Fills every prompt field with fixed texts so the disk-request tests can check them:
    // <DISK_NUM> in the prompt is replaced by the volume number, and charset 177 is passed through
    // unchanged. Every call shares the fixture's failure count.
    ExtractResult Extract(const std::string& package, bool forcePrompt = false, const std::string& agent = "") {
        ExtractRequest request;
        request.PackagePath = package;
        request.TargetFolder = target;
        request.AgentFileName = agent;
        request.ForcePrompt = forcePrompt;
        request.Charset = 177;
        request.ButtonTexts = "&OK|&Cancel";
        request.DiskCaption = "Attention";
        request.DiskPrompt = "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue";
        request.FailureCount = &failures;
        return ExtractPackage(request, host);
    }
    // Joins with the host's own JoinPath, so the path matches the one the extraction builds.
    std::string Target(const std::string& name) { return host.JoinPath(target, name); }

    ScratchFolder scratch;
    // Neither work nor sub exists before a test runs; a test that finds no package checks that the
    // folder is still absent.
    std::string target = scratch.File("work/sub");  // missing parents are made
    RecordingHost host;
    int failures = 0;  // one count for all extractions of a test, as the launcher keeps one
};

TEST_F(ExtractTest, WrittenPackageIsUnpackedExactlyWithTimesRunNameAndOneStepPerFile) {
    PackageLayout layout;
    layout.Stub = StubImage(1024);
    layout.LanguageTable = "languages";
    layout.AgentRecord = "agent";
    layout.CompressionLevel = 6;
    std::string big(300000, '\0');
    // A repeating i*7 % 251 pattern, so the 300000 bytes are not one run of zeros and must really
    // pass through deflate and inflate.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    uint32_t time = PackFileTime(2024, 3, 7, 10, 20, 30);
    layout.Files = {
        {"Engine.exe", "", "MZ-engine", time, true, " /S /LOG=x"},
        {"data.bin", "", big, 0, false, ""},
        {"empty.txt", "", "", 0, false, ""},
        {"data.bin", "", "tail", 0, false, ""},
    };
    std::string package = scratch.File("setup.exe");
    ASSERT_EQ(WritePackage(layout, package), "");

    ExtractResult result = Extract(package);

    EXPECT_TRUE(result.ChecksumOk);
    EXPECT_FALSE(result.Declined);
    // The run name is item 0 of the first record's name header; the star right after Engine.exe
    // marks it as the program to start.
    EXPECT_EQ(result.RunName, SUB::Item(RecordNameHeader(layout.Files[0]), 0));
    EXPECT_EQ(result.RunName.substr(0, 11), "Engine.exe*");
    EXPECT_EQ(FileText(Target("Engine.exe")), "MZ-engine");
    // data.bin has two records; the second one is appended to the first rather than replacing it.
    EXPECT_EQ(FileText(Target("data.bin")), big + "tail");
    EXPECT_TRUE(fs::exists(Target("empty.txt")));
    EXPECT_EQ(fs::file_size(Target("empty.txt")), 0u);
    auto written = fs::last_write_time(Target("Engine.exe"));
    auto expected = std::chrono::file_clock::from_sys(
        std::chrono::system_clock::time_point(std::chrono::seconds(PackedFileTimeToUnix(time))));
    // The file time is compared to the second, after converting the packed time to Unix seconds
    // and then to the file clock.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(written - expected).count(), 0);
    // Set-up with no range, set-up with the file count, then one step per distinct file.
    ASSERT_GE(host.ProgressCalls.size(), 2u);
    EXPECT_EQ(host.ProgressCalls[0], (ProgressCall{ExtractProgressKind::kSetUp, 0, 1, 0}));
    EXPECT_EQ(host.ProgressCalls[1], (ProgressCall{ExtractProgressKind::kSetUp, 4, 1, 0}));
    // Four records but three steps: the second data.bin record adds to an existing file and starts
    // no new one.
    EXPECT_EQ(host.Steps(), 3);
    EXPECT_TRUE(host.HasLineStarting("FileInfo.FilesCount=4"));
    // The FileLen line carries the size of the whole package file, stub included.
    EXPECT_TRUE(host.HasLineStarting("FileLen=" + std::to_string(fs::file_size(package))));
    EXPECT_TRUE(host.HasLineStarting("UnCompressTime: "));
    EXPECT_TRUE(host.Errors.empty());
    // A single volume registers no AutoPlay cancel; the volume-set test expects exactly one
    // registration.
    EXPECT_EQ(host.AutoPlayRegistrations, 0);
}

TEST_F(ExtractTest, RunNameComesFromTheFieldThatCarriesTheStar) {
    struct Case {
        std::string Header, RunName, FileName;
    } cases[] = {
        {"|setup.exe* /x|0|", "setup.exe* /x", "setup.exe"},
        {"|notes.txt|12*34|", "|notes.txt|12*34|", "notes.txt"},  // "*" only in field 1
        {"|plain.txt|0|", "", "plain.txt"},
    };
    // Each case gets its own scratch folder and target, so the file check sees only this case's
    // output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        ScratchFolder folder;
        target = folder.File("out");
        // The third argument is false for every single-volume package here; the volume set passes
        // true only for disk.001, which disk.002 follows.
        std::string package =
            folder.Write("p.bin", BareVolume(kHeaderBlocks, StoredRecord(Body(c.Header, "abc")), false));
        EXPECT_EQ(Extract(package).RunName, c.RunName);
        EXPECT_EQ(FileText(Target(c.FileName)), "abc");
    }
}

TEST_F(ExtractTest, RecordWithoutZeroByteWritesNothingAndTimeFieldsThatAreNoTimeAreIgnored) {
    // The first record has no zero byte, so it names no file and is skipped; the time fields
    // "junk" and "-5" are not times, yet both files are still written.
    std::string records = StoredRecord("no name header here") + StoredRecord(Body("|a.txt|junk|", "A")) +
                          CompressedRecord(Body("|b.txt|-5|", "B"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));
    ExtractResult result = Extract(package);
    EXPECT_EQ(result.FilesWritten, 2);
    EXPECT_EQ(FileText(Target("a.txt")), "A");
    EXPECT_EQ(FileText(Target("b.txt")), "B");
    // Exactly two entries prove the nameless record produced no file of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);
}

TEST_F(ExtractTest, AgentCopyKeepsHeaderBlocksDropsEndMarkerAndIsFlagged) {
    PackageLayout layout;
    layout.Stub = StubImage(1024);
    layout.LanguageTable = "languages";
    layout.AgentRecord = "agent";
    layout.HasDownloadRecord = true;  // a third header block
    layout.DownloadRecord = "download";
    layout.Options = kOptAgentRunLog;
    layout.Files = {{"file.txt", "", "contents", 0, false, ""}};
    std::string package = scratch.File("Setup.EXE");
    ASSERT_EQ(WritePackage(layout, package), "");
    std::string original = FileText(package);
    InputFile in(package);
    PackageTrailer trailer;
    ReadTrailer(in, trailer);
    ASSERT_EQ(trailer.HeaderBlockCount, 3);

    Extract(package, false, "C:\\Somewhere\\agent.exe");  // only the name part counts

    std::string copy = FileText(Target("agent.exe"));
    // Past the package start come three 4-byte block lengths, then "languages" (9), "agent" (5)
    // and "download" (8): 12 + 22 = 34 bytes. The copy must end right there, followed by the
    // trailer.
    size_t headerEnd = trailer.PackageStart + 3 * 4 + 9 + 5 + 8;
    ASSERT_EQ(copy.size(), headerEnd + kTrailerLength);
    std::string expectedImage = original.substr(0, headerEnd);
    expectedImage.replace(252, 4, std::string(4, '\0'));
    EXPECT_EQ(copy.substr(0, headerEnd), expectedImage);
    // The file records are not carried into the copy.
    EXPECT_EQ(copy.find("contents"), std::string::npos);
    PackageTrailer agentTrailer = trailer;
    // The copy's trailer is the package's own with IsUpdateAgent set and the standard trailer
    // length.
    agentTrailer.IsUpdateAgent = 1;
    agentTrailer.TrailerLength = kTrailerLength;
    EXPECT_EQ(copy.substr(headerEnd), TrailerBytes(agentTrailer));
    // The copy takes over the package's modification time.
    EXPECT_EQ(fs::last_write_time(Target("agent.exe")), fs::last_write_time(package));
    EXPECT_TRUE(host.HasLineStarting(" New AU-Agent: "));
}

TEST_F(ExtractTest, AgentCopyOnlyFromAnExecutableFirstVolume) {
    // The package is named .bin, so no agent copy is made even though the header blocks are
    // complete.
    std::string package = scratch.Write("setup.bin", BareVolume(kHeaderBlocks, "", false));
    Extract(package, false, "agent.exe");
    EXPECT_FALSE(fs::exists(Target("agent.exe")));
}

TEST_F(ExtractTest, AgentCopyIsNotWrittenFromHeaderBlocksCutOffByThePackagesEnd) {
    std::string package =
        scratch.Write("setup.exe", BareVolume(HeaderBlock("languages") + U32(1000) + "cut short", "", false));
    ExtractResult result = Extract(package, false, "agent.exe");
    EXPECT_FALSE(fs::exists(Target("agent.exe")));
    EXPECT_NE(result.AgentCopyError.find("header blocks run past the end"), std::string::npos) << result.AgentCopyError;
    EXPECT_EQ(result.BytesWritten, 0);
}

// The agent's name comes from the package's trailer flags and the caller; only its file part
// counts, and that must be a name extraction would write.
TEST_F(ExtractTest, AgentCopyUnderANameThatIsNoPlainNameIsNotWritten) {
    std::string package = scratch.Write("setup.exe", BareVolume(kHeaderBlocks, "", false));
    // The cases are a device name, a device name as the file part of a path, "..", an empty file
    // part after a trailing backslash, and a name with a trailing space.
    for (const char* name : {"NUL", "C:\\x\\com1.exe", "..", "C:\\x\\", "agent.exe "}) {
        SCOPED_TRACE(name);
        ExtractResult result = Extract(package, false, name);
        EXPECT_FALSE(result.AgentCopyError.empty());
        EXPECT_EQ(result.BytesWritten, 0);
    }
    // None of the five refused names left anything in the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 0);
}

TEST(VolumePathTest, BaseNameDropsOnlyAFinalFirstVolumeSuffix) {
    // ".001" is dropped only when it is the final suffix, and numbers are padded to three digits;
    // 1000 keeps all four, giving ".1000".
    EXPECT_EQ(VolumePath("D:\\setup.exe.001", 2), "D:\\setup.exe.002");
    EXPECT_EQ(VolumePath("D:\\setup.exe", 2), "D:\\setup.exe.002");
    EXPECT_EQ(VolumePath("D:\\set.001.exe", 12), "D:\\set.001.exe.012");
    EXPECT_EQ(VolumePath("D:\\setup.001", 1000), "D:\\setup.1000");
}

class VolumeSetTest : public ExtractTest {
protected:
    // Volume 1 holds the first part of big.bin, volume 2 the rest and small.txt.
    void WriteVolumes(uint32_t secondChecksum = kChecksumNotCompared, uint32_t firstSignature = kPackageSignature) {
        // The first volume carries the header blocks, the program go.exe and the first part of
        // big.bin.
        first = scratch.Write("disk.001",
                              BareVolume(kHeaderBlocks,
                                         CompressedRecord(Body("|go.exe*|0|", "run")) +
                                             CompressedRecord(Body("|big.bin|0|", "first half,")),
                                         true, firstSignature));
        // The second volume has no header blocks; it continues big.bin in a stored record and adds
        // small.txt. Its checksum defaults to kChecksumNotCompared, so only the checksum test sets
        // one.
        secondBytes = BareVolume("",
                                 StoredRecord(Body("|big.bin|0|", "second half")) +
                                     CompressedRecord(Body("|small.txt|0|", "small")),
                                 false, kPackageSignature, secondChecksum);
        // Only the path is set here; the file itself appears only when InsertSecond runs, so tests
        // can play a missing disk.
        second = scratch.File("disk.002");
    }
    void InsertSecond() { scratch.Write("disk.002", secondBytes); }

    std::string first, second, secondBytes;
};

TEST_F(VolumeSetTest, PresentSecondVolumeIsReadWithoutAskingAndAppendsTheCutFile) {
    WriteVolumes();
    InsertSecond();
    ExtractResult result = Extract(first);
    EXPECT_TRUE(result.ChecksumOk);
    EXPECT_EQ(result.RunName, "go.exe*");
    EXPECT_EQ(FileText(Target("big.bin")), "first half,second half");
    EXPECT_EQ(FileText(Target("small.txt")), "small");
    EXPECT_TRUE(host.DiskTexts.empty());
    // The volume set registers the AutoPlay cancel once.
    EXPECT_EQ(host.AutoPlayRegistrations, 1);
    EXPECT_EQ(host.Steps(), 4);  // go.exe, big.bin, the volume change, small.txt
}

TEST_F(VolumeSetTest, MissingVolumeIsRequestedUntilItIsThere) {
    WriteVolumes();
    int asked = 0;
    host.OnDiskRequest = [&] {
        // On the first OK the file is still missing, so the extraction must ask a second time.
        if (++asked == 2) InsertSecond();  // the first OK comes before the disk is in
        return true;
    };
    ExtractResult result = Extract(first);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(host.DiskTexts.size(), 2u);
    // <DISK_NUM> became 2; caption, buttons and charset arrive unchanged.
    EXPECT_EQ(host.DiskTexts[0], "Please insert <B>DISK #2</B> and press OK to continue|Attention|&OK|&Cancel|177");
    // The second volume's path is ejected once, even though the request was shown twice.
    EXPECT_EQ(host.Ejected, std::vector<std::string>{second});
    EXPECT_EQ(FileText(Target("small.txt")), "small");
    EXPECT_EQ(result.RunName, "go.exe*");
}

TEST_F(VolumeSetTest, ForcePromptAsksEvenWhenTheVolumeIsThere) {
    WriteVolumes();
    InsertSecond();
    host.OnDiskRequest = [] { return true; };
    Extract(first, true);
    EXPECT_EQ(host.DiskTexts.size(), 1u);
    EXPECT_EQ(FileText(Target("small.txt")), "small");
}

TEST_F(VolumeSetTest, DeclinedRequestEndsExtractionAndEmptiesTheRunName) {
    WriteVolumes();
    // The default OnDiskRequest answers false, so the first request is declined.
    ExtractResult result = Extract(first);
    EXPECT_TRUE(result.Declined);
    // go.exe was written, yet the run name is emptied because the set was not completed.
    EXPECT_EQ(result.RunName, "");
    EXPECT_TRUE(result.ChecksumOk);  // the last volume examined was fine
    EXPECT_EQ(FileText(Target("big.bin")), "first half,");
    EXPECT_FALSE(fs::exists(Target("small.txt")));
}

TEST_F(VolumeSetTest, ChecksumFailureOnSecondVolumeKeepsTheFirstVolumesFiles) {
    // This checksum fails on the second volume, so its records, small.txt and the rest of big.bin,
    // are not written.
    WriteVolumes(0x0BADF00D);
    InsertSecond();
    ExtractResult result = Extract(first);
    EXPECT_FALSE(result.ChecksumOk);
    EXPECT_EQ(FileText(Target("big.bin")), "first half,");
    EXPECT_FALSE(fs::exists(Target("small.txt")));
}

TEST_F(VolumeSetTest, FailedWritesOnBothVolumesAreCountedAndShowOneBox) {
    WriteVolumes();
    InsertSecond();
    // Both records of big.bin, the one on each volume, now fail to open.
    fs::create_directories(Target("big.bin"));  // a folder where the cut file should go
    ExtractResult result = Extract(first);
    EXPECT_EQ(result.FilesFailed, 2);  // the file's record on each volume
    // Failures add up across volumes in the caller's count, yet only one box is shown.
    EXPECT_EQ(failures, 2);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind(Target("big.bin") + "<P><P>Unable to save Extracted File!", 0), 0u)
        << host.Errors[0];
    // A failed file does not stop the next record on the same volume.
    EXPECT_EQ(FileText(Target("small.txt")), "small");
}

TEST_F(VolumeSetTest, WrongSignatureSkipsTheVolumeButFollowsTheChain) {
    // Only the first volume gets a wrong signature; the second stays valid.
    WriteVolumes(kChecksumNotCompared, 0x12345678);
    InsertSecond();
    ExtractResult result = Extract(first);
    EXPECT_FALSE(result.PackageFound);
    // Skipped volumes are listed by their 1-based numbers.
    EXPECT_EQ(result.SkippedVolumes, std::vector<int>{1});
    EXPECT_FALSE(fs::exists(Target("big.bin")));
    EXPECT_EQ(result.RunName, "");
    EXPECT_TRUE(result.ChecksumOk);
    // Volume 2 was read, but the skipped volume's entries were never counted, so its two
    // records take the places of the header blocks.
    EXPECT_EQ(std::count_if(host.Lines.begin(), host.Lines.end(),
                            [](const std::string& line) { return line.rfind("FileLen=", 0) == 0; }),
              2);
    EXPECT_FALSE(fs::exists(Target("small.txt")));
}

TEST_F(ExtractTest, MissingFirstVolumeExtractsNothing) {
    ExtractResult result = Extract(scratch.File("absent.exe"));
    EXPECT_FALSE(result.ChecksumOk);
    EXPECT_FALSE(result.PackageFound);
    EXPECT_EQ(result.RunName, "");
    // With no package found, the target folder is never created.
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ExtractTest, HostileNamesAreRefusedLikeFailedWritesAndTheRestIsExtracted) {
    std::string records;
    for (const char* name : {"../evil.txt", "..", ".", "sub\\x.txt", "c:x.txt", "a/b.txt", "*"})
        records += StoredRecord(Body(std::string("|") + name + "|0|", "bad"));
    records += StoredRecord(Body("|good.txt|0|", "good"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));

    ExtractResult result = Extract(package);

    EXPECT_EQ(result.FilesFailed, 7);
    EXPECT_EQ(failures, 7);
    EXPECT_EQ(FileText(Target("good.txt")), "good");
    // "../evil.txt" would have landed in work, the target's parent.
    EXPECT_FALSE(fs::exists(scratch.File("work/evil.txt")));
    // "a/b.txt" would have created a folder a.
    EXPECT_FALSE(fs::exists(Target("a")));
    ASSERT_EQ(host.Errors.size(), 1u);  // only the first failure of the count shows a box
    EXPECT_NE(host.Errors[0].find("Unable to save Extracted File!"), std::string::npos);
    // The box gives the data size of the first refused record, the 3 bytes of "bad".
    EXPECT_NE(host.Errors[0].find("  Data Size: <T>3 Bytes<P>"), std::string::npos);
    size_t files = 0;
    // Counting regular files over all of work, not just the target, proves no hostile name landed
    // anywhere under it.
    for (auto it = fs::recursive_directory_iterator(scratch.File("work")); it != fs::recursive_directory_iterator(); ++it)
        files += it->is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ExtractTest, FailedWriteReportsSizesOnceAndGoesOn) {
    fs::create_directories(Target("taken"));  // a folder where the file should go
    // The first "taken" record is compressed; the second uses the same name and fails as well, but
    // shows no second box.
    std::string records = CompressedRecord(Body("|taken|0|", std::string(5000, 'x'))) +
                          StoredRecord(Body("|taken|0|", "more")) + StoredRecord(Body("|after.txt|0|", "ok"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));
    ExtractResult result = Extract(package);
    EXPECT_EQ(result.FilesFailed, 2);
    ASSERT_EQ(host.Errors.size(), 1u);
    const std::string& text = host.Errors[0];
    EXPECT_EQ(text.rfind(Target("taken") + "<P><P>Unable to save Extracted File!<P><P>", 0), 0u) << text;
    // The reported data size is the 5000 unpacked bytes, not the compressed length.
    EXPECT_NE(text.find("<P>  Data Size: <T>5000 Bytes<P>  File Size:  <T>"), std::string::npos) << text;
    EXPECT_NE(text.find(" Bytes<P>  Bytes Free: <T>"), std::string::npos) << text;
    EXPECT_EQ(FileText(Target("after.txt")), "ok");
}

// The caller's count decides how long one box is enough: the launcher keeps one for its whole
// process, so a later extraction of the same run shows no second box.
TEST_F(ExtractTest, OnlyTheFailureThatStartsTheCountShowsABox) {
    fs::create_directories(Target("taken"));  // a folder where the file should go
    std::string records = StoredRecord(Body("|taken|0|", "x")) + StoredRecord(Body("|ok.txt|0|", "ok"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));
    enum Count { kShared, kOnePerExtraction, kNone };
    struct Case {
        const char* Why;
        Count Kept;
        size_t Boxes;
    } cases[] = {
        {"one count kept over two extractions", kShared, 1},
        {"a new count for each extraction", kOnePerExtraction, 2},
        {"no count given: each extraction counts alone", kNone, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        RecordingHost user;
        int shared = 0;
        for (int run = 1; run <= 2; ++run) {
            int own = 0;
            ExtractRequest request;
            request.PackagePath = package;
            request.TargetFolder = target;
            // The three cases: one counter shared by both runs, a fresh counter per run, or no
            // counter at all.
            request.FailureCount = c.Kept == kShared ? &shared : c.Kept == kOnePerExtraction ? &own : nullptr;
            ExtractResult result = ExtractPackage(request, user);
            EXPECT_EQ(result.FilesFailed, 1);
            EXPECT_EQ(FileText(Target("ok.txt")), "ok");
            // own is recreated each run, so with a per-run counter it ends at 1 after the single
            // failure.
            EXPECT_EQ(own, c.Kept == kOnePerExtraction ? 1 : 0);
        }
        EXPECT_EQ(shared, c.Kept == kShared ? 2 : 0);
        EXPECT_EQ(user.Errors.size(), c.Boxes);
    }
}

TEST_F(ExtractTest, DamagedRecordsStopExtractionWithoutLosingEarlierFiles) {
    std::string good = StoredRecord(Body("|first.txt|0|", "kept"));
    std::string valid = CompressedRecord(Body("|z.txt|0|", std::string(20000, 'z')));
    std::string corrupt = valid;
    corrupt[4 + 2] ^= 0x55;  // into the deflate data, past the zlib header
    // A length of 20 keeps only the first 20 bytes of the stream; zlib then stops with its "buffer
    // error" message.
    std::string cut = U32(20) + valid.substr(4, 20);  // the stream stops early
    // A length near the 31-bit maximum, far beyond the 200 bytes that follow.
    std::string pastEnd = U32(0x7FFFFFF0) + std::string(200, 'q');
    // Read as a signed 32-bit length, 0x80000000 is the most negative value.
    std::string negativeHuge = U32(0x80000000u) + std::string(200, 'q');
    struct Case {
        const char* What;
        std::string Record;
        bool ZlibFault;
        const char* Message;
    } cases[] = {
        {"corrupt", corrupt, true, nullptr},
        {"cut stream", cut, true, "buffer error"},
        {"length past the end", pastEnd, false, nullptr},
        {"most negative length", negativeHuge, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ScratchFolder folder;
        target = folder.File("out");
        std::string package = folder.Write("p.bin", BareVolume(kHeaderBlocks, good + c.Record, false));
        const ExtractResult result = Extract(package);
        if (c.ZlibFault) {
            EXPECT_EQ(result.Damage, PackageDamage::kCompressedData);
            if (c.Message) {
                EXPECT_EQ(result.DamageText, c.Message);
            }
            EXPECT_NE(result.DamageText.find("error"), std::string::npos);
        } else {
            EXPECT_EQ(result.Damage, PackageDamage::kStructure);
            EXPECT_NE(result.DamageText.find("past the end"), std::string::npos) << result.DamageText;
        }
        // No record here carries a star, so no run file can be written.
        EXPECT_FALSE(result.RunFileWritten);
        // The damaged record comes second; the record before it stays on disk.
        EXPECT_EQ(FileText(Target("first.txt")), "kept");
    }
}

TEST_F(VolumeSetTest, LaterVolumeWithoutSignatureIsReportedAsSkipped) {
    WriteVolumes();
    // The replacement second volume gets a signature other than kPackageSignature.
    secondBytes = BareVolume("", StoredRecord(Body("|small.txt|0|", "small")), false, 0x0BADBEEF);
    InsertSecond();
    ExtractResult result = Extract(first);
    // The first volume was valid, so the package still counts as found; only volume 2 is listed as
    // skipped.
    EXPECT_TRUE(result.PackageFound);
    EXPECT_EQ(result.SkippedVolumes, std::vector<int>{2});
    EXPECT_FALSE(fs::exists(Target("small.txt")));
}

TEST_F(ExtractTest, PackageStartingPastItsEndIsDamage) {
    PackageTrailer trailer = SampleTrailer(5000);
    // The file holds only the two header blocks and the trailer, so the package start the trailer
    // gives lies beyond the file's end.
    std::string package = scratch.Write("p.bin", kHeaderBlocks + TrailerBytes(trailer));
    const ExtractResult result = Extract(package);
    EXPECT_EQ(result.Damage, PackageDamage::kStructure);
    EXPECT_EQ(result.DamageText, "the package of volume 1 starts past the end of its file");
}

TEST(RecordNameTest, DeviceNamesAreRefusedInAnyCaseAndWithAnyExtension) {
    // Device names are refused whatever their letter case, with any extension, with a space before
    // the extension, as CONIN$ and CONOUT$, as COM0, and with escaped high bytes after COM or LPT,
    // whether single-byte or two-byte.
    for (const char* name : {"NUL", "nul.txt", "Nul.tar.gz", "NUL .txt", "COM1", "com9.log", "COM0", "LPT1", "lpt3.x",
                             "AUX", "aux.h", "CON", "con.txt", "CONIN$", "conout$.txt", "PRN", "COM\xB9", "lpt\xB3.txt",
                             "COM\xC2\xB2"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(CheckRecordName(name).find("device"), std::string::npos);
    }
    // Names that only look like devices are accepted: a longer stem, a missing or two-digit
    // number, or the device word used only as an extension.
    for (const char* name : {"NULL", "nul_txt", "COM10", "LPT", "COMA", "console.txt", "my.nul", "com1x.txt", "AUXI"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CheckRecordName(name), "");
    }
}

// A second package over the same folder, or a file planted under a record's name, must not be
// appended to: the first record of a name makes the file anew, later ones of the run add to it.
TEST_F(ExtractTest, ExistingFilesAreReplacedAndOnlyLaterRecordsOfTheRunAppend) {
    std::string records = StoredRecord(Body("|Engine.exe*|0|", "MZ-real")) + StoredRecord(Body("|big.bin|0|", "one,")) +
                          CompressedRecord(Body("|big.bin|0|", "two"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));
    fs::create_directories(target);
    // A file planted under the run program's name, made read-only on the next line.
    scratch.Write("work/sub/Engine.exe", "PLANTED-");
    fs::permissions(Target("Engine.exe"), fs::perms::owner_read);  // read-only does not stop it
    std::string planted = scratch.Write("elsewhere.bin", "outside");
    // big.bin is a hard link to a file outside the target.
    fs::create_hard_link(planted, Target("big.bin"));

    // The second run goes over the first run's output; it must give the same files, not doubled
    // contents.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ExtractResult result = Extract(package);
        EXPECT_EQ(FileText(Target("Engine.exe")), "MZ-real");
        EXPECT_EQ(FileText(Target("big.bin")), "one,two");
        EXPECT_TRUE(result.RunFileWritten);
        EXPECT_EQ(result.FilesFailed, 0);
    }
    EXPECT_EQ(FileText(planted), "outside");  // the hard link was cut, not written through
}

// Windows takes names that differ only in letter case for one file; so does extraction
// everywhere, so that a package gives the same files on every platform.
TEST_F(ExtractTest, NamesDifferingOnlyInCaseAreOneFileNamedByTheFirstSpelling) {
    std::string records = StoredRecord(Body("|Readme.txt|0|", "first ")) + StoredRecord(Body("|README.TXT|0|", "second"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));
    ExtractResult result = Extract(package);
    EXPECT_EQ(FileText(Target("Readme.txt")), "first second");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
    EXPECT_EQ(result.FilesWritten, 2);
    // One step, because the second spelling adds to the existing file.
    EXPECT_EQ(host.Steps(), 1);
}

TEST_F(ExtractTest, ProgramToStartIsOnlyNamedWhenItsFileWasWrittenWhole) {
    struct Case {
        const char* What;
        std::string Records;
        int FailOpening;
        const char* RunName;
        bool Written;
    } cases[] = {
        {"written", StoredRecord(Body("|go.exe* /q|0|", "MZ")), 0, "go.exe* /q", true},
        {"refused name", StoredRecord(Body("|*../../x|0|", "MZ")), 0, "", false},
        {"refused device", StoredRecord(Body("|nul* /q|0|", "MZ")), 0, "", false},
        {"first part not written", StoredRecord(Body("|go.exe* /q|0|", "MZ")), 1, "go.exe* /q", false},
        {"later part not written",
         StoredRecord(Body("|go.exe*|0|", "MZ")) + StoredRecord(Body("|GO.EXE|0|", "rest")), 2, "go.exe*", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ScratchFolder folder;
        target = folder.File("out");
        host.FailOpening = c.FailOpening;
        host.Opened = 0;
        std::string package = folder.Write("p.bin", BareVolume(kHeaderBlocks, c.Records, false));
        ExtractResult result = Extract(package);
        EXPECT_EQ(result.RunName, c.RunName);
        EXPECT_EQ(result.RunFileWritten, c.Written);
    }
}

TEST_F(ExtractTest, SizeLimitStopsTheWritingAndKeepsWhatWasWritten) {
    // 4 << 20 is 4 MiB, which compresses to a small record.
    std::string records = CompressedRecord(Body("|a.txt|0|", std::string(3000, 'a'))) +
                          CompressedRecord(Body("|bomb.bin|0|", std::string(4 << 20, 'b'))) +
                          StoredRecord(Body("|after.txt|0|", "after"));
    std::string package = scratch.Write("p.bin", BareVolume(kHeaderBlocks, records, false));
    ExtractRequest request;
    request.PackagePath = package;
    request.TargetFolder = target;
    // With a 10000-byte limit, a.txt takes 3000, bomb.bin is cut after 7000, and after.txt is
    // never reached.
    request.MaxBytes = 10000;
    ExtractResult result = ExtractPackage(request, host);
    EXPECT_TRUE(result.SizeLimitReached);
    EXPECT_EQ(result.BytesWritten, 10000);
    EXPECT_EQ(FileText(Target("a.txt")), std::string(3000, 'a'));
    EXPECT_EQ(FileText(Target("bomb.bin")), std::string(7000, 'b'));
    EXPECT_FALSE(fs::exists(Target("after.txt")));
    EXPECT_TRUE(host.Errors.empty());  // the limit is the caller's, not a failed write
}

#ifndef _WIN32
// Links planted in the target folder (here POSIX symbolic links; the Windows tests plant
// junctions and reparse points) are never written through, and a pipe does not stall the run.
TEST_F(ExtractTest, LinksAndSpecialFilesInTheTargetAreRefusedAndNothingOutsideChanges) {
    ScratchFolder outside;
    std::string victim = outside.Write("victim.txt", "untouched");
    // The victim is set 48 hours back, so any write through a link would show as a changed time.
    fs::last_write_time(victim, fs::file_time_type::clock::now() - std::chrono::hours(48));
    const auto victimTime = fs::last_write_time(victim);
    fs::create_directories(target);
    fs::create_symlink(victim, Target("evil"));
    fs::create_symlink(outside.File("made-outside.txt"), Target("dangling"));
    fs::create_directory_symlink(outside.File(""), Target("folder"));
    fs::create_symlink(victim, Target("agent.exe"));
    // A FIFO: opening it for writing would block until a reader came, so the run must refuse it,
    // not wait.
    ASSERT_EQ(mkfifo(Target("pipe").c_str(), 0600), 0);

    std::string records;
    // "EVIL" names the same file as "evil" when letter case is ignored, so it is refused as well.
    for (const char* name : {"evil", "dangling", "folder", "pipe", "EVIL"})
        records += StoredRecord(Body(std::string("|") + name + "|" + std::to_string(PackFileTime(2001, 1, 1, 0, 0, 0)) + "|", "PAYLOAD"));
    records += StoredRecord(Body("|good.txt|0|", "good"));
    std::string package = scratch.Write("setup.exe", BareVolume(kHeaderBlocks, records, false));

    ExtractResult result = Extract(package, false, "agent.exe");

    EXPECT_EQ(result.FilesFailed, 5);
    EXPECT_EQ(FileText(Target("good.txt")), "good");
    EXPECT_EQ(FileText(victim), "untouched");
    EXPECT_EQ(fs::last_write_time(victim), victimTime);
    EXPECT_FALSE(fs::exists(outside.File("made-outside.txt")));
    // The outside folder still holds only victim.txt; no file was made through the dangling or
    // folder link.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.File("")), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_symlink(Target("evil")));
    // agent.exe is a link to the victim as well, so the agent copy is refused too.
    EXPECT_NE(result.AgentCopyError.find("link"), std::string::npos) << result.AgentCopyError;
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_NE(host.Errors[0].find("link"), std::string::npos) << host.Errors[0];
}
#endif

}  // namespace
