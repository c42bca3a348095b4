// vpack extract as a publisher uses it, and its terminal disk request.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "foundation/binary_file.h"
#include "package_bytes.h"
#include "scratch_folder.h"
#include "terminal_host.h"
#include "vpack_run.h"

namespace {

// Reads a whole file as bytes so contents can be compared exactly.
std::string ReadAll(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

TEST(VpackExtractTest, BuiltSetupExtractsToTheSameFilesAndNamesTheProgram) {
    ScratchFolder folder;
    std::string stub = folder.Write("launcher.exe", StubImage(2048));
    std::string big(200000, '\0');
    // 200000 bytes of a fixed arithmetic pattern give a large file whose contents can be checked
    // exactly.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 253);
    std::string engine = folder.Write("Engine.exe", big);
    std::string readme = folder.Write("readme.txt", "Read me.\n");
    std::string setup = folder.File("setup.exe");
    // The build names Engine.exe as the program to start, with /q as its arguments.
    ASSERT_EQ(RunVpack(RunBuild, {"build", "-s", stub, "-o", setup, "--run=Engine.exe", "--run-args=/q", engine, readme}),
              kExitOk);

    // --agent=agent.exe also places agent.exe in the target. The target out/deep does not exist
    // before the run.
    Captured extract = RunCaptured(RunExtract, {"extract", "--agent=agent.exe", setup, folder.File("out/deep")});

    ASSERT_EQ(extract.Code, kExitOk) << extract.Err;
    EXPECT_EQ(ReadAll(folder.File("out/deep/Engine.exe")), big);
    EXPECT_EQ(ReadAll(folder.File("out/deep/readme.txt")), "Read me.\n");
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/deep/agent.exe")));
    // Two file records are expected, one per source file, and the program is named with the *
    // mark.
    EXPECT_NE(extract.Out.find("2 file records written"), std::string::npos) << extract.Out;
    EXPECT_NE(extract.Out.find("program to start: Engine.exe*"), std::string::npos) << extract.Out;
}

TEST(VpackExtractTest, ProblemsGiveExitCodeOneWithAMessage) {
    ScratchFolder folder;
    std::string stub = folder.Write("launcher.exe", StubImage(2048));
    std::string file = folder.Write("a.txt", std::string(5000, 'a'));
    std::string setup = folder.File("setup.exe");
    ASSERT_EQ(RunVpack(RunBuild, {"build", "-s", stub, "-o", setup, file}), kExitOk);
    std::string bytes = ReadAll(setup);
    // The stub is 2048 bytes, so the flipped byte lies 40 bytes past it.
    bytes[2048 + 40] ^= 1;  // inside the records: the stored checksum no longer matches
    std::string damaged = folder.Write("damaged.exe", bytes);

    // A missing or damaged package gives kExitProblem and wrong arguments give kExitUsage. In
    // every case the message goes to stderr.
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
    // The failed checksum means nothing was written into the target.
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
        TerminalHost host(nullptr, answers, false);
        testing::internal::CaptureStderr();
        // In the terminal the <B> tags are dropped and the caption comes first.
        bool accepted = host.AskForDisk("Please insert <B>DISK #2</B> and press OK", "Attention", "", 0);
        std::string shown = testing::internal::GetCapturedStderr();
        std::fclose(answers);
        EXPECT_EQ(accepted, c.Accepted) << c.Typed;
        // rfind at position 0 checks that stderr starts with this line, whatever prompt follows
        // it.
        EXPECT_EQ(shown.rfind("Attention: Please insert DISK #2 and press OK\n", 0), 0u) << shown;
    }
}

}  // namespace
