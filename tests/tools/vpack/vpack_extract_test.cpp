// vpack extract as a publisher uses it, and its terminal disk request.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"
#include "terminal_host.h"
#include "vpack_run.h"

namespace {

// Builds a setup from a 200000-byte engine and a readme, then extracts it into a folder two levels
// deep that does not exist yet. The output must match byte for byte and include the agent file.
TEST(VpackExtractTest, BuiltSetupExtractsToTheSameFilesAndNamesTheProgram) {
    ScratchFolder folder;
    std::string stub = folder.Write("launcher.exe", StubImage(2048));
    std::string big(200000, '\0');
    // The byte value changes from one position to the next, so a dropped or shifted byte fails the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 253);
    std::string engine = folder.Write("Engine.exe", big);
    std::string readme = folder.Write("readme.txt", "Read me.\n");
    std::string setup = folder.File("setup.exe");
    ASSERT_EQ(RunVpack(RunBuild, {"build", "-s", stub, "-o", setup, "--run=Engine.exe", "--run-args=/q", engine, readme}),
              kExitOk);

    // --agent names the agent file that extraction also writes into the target folder.
    Captured extract = RunCaptured(RunExtract, {"extract", "--agent=agent.exe", setup, folder.File("out/deep")});

    ASSERT_EQ(extract.Code, kExitOk) << extract.Err;
    EXPECT_EQ(FileText(folder.File("out/deep/Engine.exe")), big);
    EXPECT_EQ(FileText(folder.File("out/deep/readme.txt")), "Read me.\n");
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/deep/agent.exe")));
    EXPECT_NE(extract.Out.find("2 file records written"), std::string::npos) << extract.Out;
    // The program line carries the trailing '*' run marker after the name.
    EXPECT_NE(extract.Out.find("program to start: Engine.exe*"), std::string::npos) << extract.Out;

    Captured list = RunCaptured(RunList, {"list", setup});
    // 200000 + 9 = 200009. Rounded up to 4096-byte clusters, 200000 takes 49 clusters (200704) and
    // 9 takes one (4096), for 204800 in all.
    EXPECT_NE(list.Out.find("Unpacked total: 200009 bytes; SpaceRequired for 4096-byte clusters: 204800 bytes\n"),
              std::string::npos)
        << list.Out;
}

// Nothing that is not a package passes as an extraction that wrote nothing.
TEST(VpackExtractTest, FilesWithoutAPackageAndSkippedVolumesExitWithOne) {
    // Each input must fail with its own message rather than pass as an extraction that wrote
    // nothing.
    ScratchFolder folder;
    std::string noise(1 << 20, '\0');
    // A megabyte of varied bytes that holds no package.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string blocks = HeaderBlock("languages") + HeaderBlock("agent");
    const std::string record = StoredRecord(Body("|a.txt|0|", "a"));
    // The first volume has header blocks and a trailer saying the set continues. The second has no
    // header blocks and a signature other than kPackageSignature.
    folder.Write("set.exe.001", BareVolume(blocks, record, true));
    folder.Write("set.exe.002", BareVolume("", StoredRecord(Body("|b.txt|0|", "b")), false, 0x0BADBEEF));
    struct Case {
        std::string Package;
        const char* Message;
    } cases[] = {
        {folder.Write("empty.exe", ""), "no package found"},
        {"/dev/null", "no package found"},
        {folder.Write("noise.bin", noise), "no package found"},
        {folder.Write("start.exe", blocks + TrailerBytes(SampleTrailer(5000))), "starts past the end"},
        {folder.File("set.exe.001"), "set.exe.002: holds no package (no signature); its records were skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Package);
        Captured run = RunCaptured(RunExtract, {"extract", c.Package, folder.File("out")});
        EXPECT_EQ(run.Code, kExitProblem) << run.Out;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // What the valid first volume held is still written, even though the run fails.
    EXPECT_EQ(FileText(folder.File("out/a.txt")), "a");  // the first volume was extracted
}

// Names come from the package: an escape sequence in one must not reach the terminal raw.
TEST(VpackExtractTest, ControlBytesOfNamesAreShownEscaped) {
    ScratchFolder folder;
    // The first name ends in '*', so it is the program to start and gets printed. The second name
    // is refused, which makes the run fail.
    const std::string records = StoredRecord(Body("|go.exe* \x1b]0;owned\x07|0|", "MZ")) +
                                StoredRecord(Body("|red\x1b[31m.txt|0|", "x"));
    std::string package =
        folder.Write("p.exe", BareVolume(HeaderBlock("languages") + HeaderBlock("agent"), records, false));
    Captured run = RunCaptured(RunExtract, {"extract", "-v", package, folder.File("out")});
    EXPECT_EQ(run.Code, kExitProblem);  // the second name is refused
    // No raw ESC byte may reach either stream. Control bytes are printed as \x followed by two
    // uppercase hex digits.
    EXPECT_EQ((run.Out + run.Err).find('\x1b'), std::string::npos) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("program to start: go.exe* \\x1B]0;owned\\x07\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("red\\x1B[31m.txt"), std::string::npos) << run.Err;
}

// A 3 MiB file of zeros is extracted under a 1M limit. 1M is 1 << 20 = 1048576, and exactly that
// many bytes of the file stay written.
TEST(VpackExtractTest, SizeLimitStopsWithExitOneAndKeepsWhatWasWritten) {
    ScratchFolder folder;
    std::string stub = folder.Write("launcher.exe", StubImage(2048));
    std::string zeros = folder.Write("zeros.bin", std::string(3 << 20, '\0'));
    std::string setup = folder.File("setup.exe");
    ASSERT_EQ(RunVpack(RunBuild, {"build", "-s", stub, "-o", setup, zeros}), kExitOk);

    Captured run = RunCaptured(RunExtract, {"extract", "--max-size=1M", setup, folder.File("out")});

    EXPECT_EQ(run.Code, kExitProblem);
    EXPECT_NE(run.Err.find("stopped at the size limit of 1048576 bytes"), std::string::npos) << run.Err;
    EXPECT_EQ(std::filesystem::file_size(folder.File("out/zeros.bin")), 1u << 20);
    // Zero, a non-number and the unsupported suffix T are all usage errors.
    for (const char* bad : {"--max-size=0", "--max-size=lots", "--max-size=1T"}) {
        Captured usage = RunCaptured(RunExtract, {"extract", bad, setup, folder.File("out2")});
        EXPECT_EQ(usage.Code, kExitUsage) << bad;
    }
    // A 4M limit is above the 3 MiB file, so the same extraction succeeds.
    EXPECT_EQ(RunCaptured(RunExtract, {"extract", "--max-size=4M", setup, folder.File("out3")}).Code, kExitOk);
}

TEST(VpackExtractTest, ProblemsGiveExitCodeOneWithAMessage) {
    ScratchFolder folder;
    std::string stub = folder.Write("launcher.exe", StubImage(2048));
    std::string file = folder.Write("a.txt", std::string(5000, 'a'));
    std::string setup = folder.File("setup.exe");
    ASSERT_EQ(RunVpack(RunBuild, {"build", "-s", stub, "-o", setup, file}), kExitOk);
    std::string bytes = FileText(setup);
    // Only the low bit of one byte past the 2048-byte stub changes.
    bytes[2048 + 40] ^= 1;  // inside the records: the stored checksum no longer matches
    std::string damaged = folder.Write("damaged.exe", bytes);

    struct Case {
        std::vector<std::string> Args;
        int Code;
        const char* Message;
    } cases[] = {
        {{"extract", folder.File("missing.exe"), folder.File("o1")}, kExitProblem, "no such package"},
        {{"extract", damaged, folder.File("o2")}, kExitProblem, "checksum mismatch"},
        {{"extract", setup}, kExitUsage, "give a package and a folder"},
        {{"extract", "--bogus", setup, folder.File("o3")}, kExitUsage, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        Captured run = RunCaptured(RunExtract, c.Args);
        EXPECT_EQ(run.Code, c.Code) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // The checksum failure leaves no extracted file from the damaged package.
    EXPECT_FALSE(std::filesystem::exists(folder.File("o2/a.txt")));
}

TEST(TerminalHostTest, DiskRequestShowsPlainTextAndReadsTheAnswer) {
    struct Case {
        const char* Typed;
        bool Accepted;
    } cases[] = {{"\n", true}, {"c\n", false}, {"C\n", false}, {"", false}};  // "" is end of input
    for (const auto& c : cases) {
        std::FILE* answers = std::tmpfile();
        std::fputs(c.Typed, answers);
        std::rewind(answers);
        // The answers come from the temporary file, read back from its start after rewind.
        TerminalHost host(nullptr, answers, false);
        testing::internal::CaptureStderr();
        bool accepted = host.AskForDisk("Please insert <B>DISK #2</B> and press OK", "Attention", "", 0);
        std::string shown = testing::internal::GetCapturedStderr();
        std::fclose(answers);
        EXPECT_EQ(accepted, c.Accepted) << c.Typed;
        // The prompt goes to stderr as title, colon and text, with the <B> tags removed.
        EXPECT_EQ(shown.rfind("Attention: Please insert DISK #2 and press OK\n", 0), 0u) << shown;
    }
}

}  // namespace
