// vpack build, list and verify as a publisher uses them: exit codes, messages, results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"
#include "package/identity_token.h"
#include "package/tgfileinfo.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"
#include "vpack_run.h"

namespace {

// Each test gets its own scratch folder holding a 2048-byte launcher stub, a 10000-byte engine, a
// 9-byte readme and a two-language INI.
class VpackTest : public testing::Test {
protected:
    void SetUp() override {
        stub_ = folder_.Write("launcher.exe", StubImage(2048));
        engine_ = folder_.Write("Engine.exe", std::string(10000, 'e'));
        readme_ = folder_.Write("readme.txt", "Read me.\n");
        languages_ = folder_.Write("lang.ini", "[English]\ns0=Sample\n[German]\ns0=Beispiel\n");
    }
    ScratchFolder folder_;
    std::string stub_, engine_, readme_, languages_;
};

}  // namespace

// One build takes every switch at once; the results are then read back through TGFileInfo and
// through list's printed output.
TEST_F(VpackTest, BuildSetsEveryRequestedFieldAndListShowsIt) {
    std::string setup = folder_.File("setup.exe");
    Captured build = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, "--run=engine.exe", "--run-args=/q",
                                            "-l", languages_, "--level=1", "--confirm-temp-drive",
                                            "--continues-on-next-volume", "--show-activity-bar",
                                            "--agent-run-log", "--download-package", "--ask-before-download",
                                            "--write-agent-copy", "--update-agent", "--update-location=http://u.example/app",
                                            "--update-description=http://u.example/app/upd.ini", "--agent-file=agent.exe",
                                            "--identity-token=AGENT 1", "--hide", "--download-url=http://d.example",
                                            "--package-file=product.pkg", "--always-download", "--download-token=DL 2",
                                            "--package-size=123456", engine_, readme_});
    ASSERT_EQ(build.Code, kExitOk) << build.Err;

    TGFileInfo info = TGFileInfo::Create(setup);
    // 0x1B is 27, the four flags list names below; the download, agent and update switches are
    // checked through their own accessors instead.
    EXPECT_EQ(info.Trailer().Options, 0x1B);
    EXPECT_TRUE(info.DownloadPackage() && info.AskBeforeDownload() && info.WriteAgentCopy() && info.IsUpdateAgent());
    EXPECT_EQ(info.LanguageTable(), "\x02\x01" "English\x01s0=Sample\x01\x02\x01" "German\x01s0=Beispiel\x01\x02");
    EXPECT_EQ(info.UpdateLocation(), "http://u.example/app");
    // Of the full description URL, only the last path segment is kept.
    EXPECT_EQ(info.UpdateDescriptionName(), "upd.ini");
    EXPECT_EQ(info.AgentFileName(), "agent.exe");
    // IdentityToken(false) gives the stored form and IdentityToken(true) the clear text.
    EXPECT_NE(info.IdentityToken(false), "AGENT 1");  // stored scrambled
    EXPECT_EQ(info.IdentityToken(true), "AGENT 1");
    EXPECT_TRUE(info.HideSetup());
    EXPECT_EQ(info.DownloadURL(), "http://d.example");
    EXPECT_EQ(info.PackageFileName(), "product.pkg");
    EXPECT_TRUE(info.AlwaysDownload());
    EXPECT_EQ(info.DownloadIdentityToken(true), "DL 2");
    EXPECT_EQ(info.PackageSize(), "123456");

    Captured list = RunCaptured(RunList, {"list", setup});
    EXPECT_EQ(list.Code, kExitOk);
    // FileCount counts the two given files. The fetch source joins the download URL and the
    // package file name with '/'. Each file line gives its size and name, and the engine's line
    // also shows the run marker with its arguments.
    for (const char* expected : {"FileCount=2", "Options=27 (ConfirmTempDrive ContinuesOnNextVolume ShowActivityBar "
                                                "AgentRunLog)", "fetched from           http://d.example/product.pkg",
                                 "[German]", "s0=Beispiel", "(clear: AGENT 1)", "(clear: DL 2)", "10000  Engine.exe  [runs: */q]",
                                 "9  readme.txt"})
        EXPECT_NE(list.Out.find(expected), std::string::npos) << expected << "\n" << list.Out;
}

// A folder given as input adds its files; list shows a.txt before b.txt even though b.txt was
// written first.
TEST_F(VpackTest, BuildAddsTheFilesOfAFolderAndVerifyPasses) {
    std::string setup = folder_.File("out.exe");
    std::string content = folder_.File("content");
    std::filesystem::create_directory(content);
    ASSERT_TRUE(WriteFileText(content + "/b.txt", "bbb"));
    ASSERT_TRUE(WriteFileText(content + "/a.txt", "aa"));
    // The long forms --stub and --output work like -s and -o; --stored marks the folder's files
    // [stored] in the listing.
    ASSERT_EQ(RunCaptured(RunBuild, {"build", "--stub", stub_, "--output", setup, "--stored", content}).Code, kExitOk);
    Captured list = RunCaptured(RunList, {"list", setup});
    size_t a = list.Out.find("a.txt  [stored]"), b = list.Out.find("b.txt  [stored]");
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && a < b) << list.Out;
    Captured verify = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(verify.Code, kExitOk) << verify.Err;
    EXPECT_NE(verify.Out.find(": ok"), std::string::npos);
}

TEST_F(VpackTest, VerifyFindsDamageAndExitsWithOne) {
    std::string setup = folder_.File("setup.exe");
    ASSERT_EQ(RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, engine_}).Code, kExitOk);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(setup, bytes));
    // 2048 is the stub image's length, so the package's bytes start right there.
    bytes[2048 + 40] ^= 0x55;  // inside the first record
    folder_.Write("setup.exe", bytes);
    Captured verify = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(verify.Code, kExitProblem);
    EXPECT_NE(verify.Err.find("vpack verify: " + setup + ": "), std::string::npos) << verify.Err;
    // A plain file with no package in it also gives kExitProblem from list.
    EXPECT_EQ(RunCaptured(RunList, {"list", folder_.Write("plain.txt", "no package here")}).Code, kExitProblem);
}

// Errors in the command line itself exit with kExitUsage, and each build case points to "vpack
// build --help". A list with no package and a verify with two also count as usage errors, while
// --help exits ok.
TEST_F(VpackTest, UsageErrorsExitWithTwo) {
    std::string out = folder_.File("x.exe");
    const std::vector<std::vector<std::string>> cases = {
        {"build", "-s", stub_, engine_},                         // no output
        {"build", "-o", out},                                    // no files
        {"build", "-o", out, "--level=12", engine_},             // level out of range
        {"build", "-o", out, "--no-such-option", engine_},       // unknown option
        {"build", "-o", out, engine_, "--stub"},                 // option without its value
        {"build", "-o", out, "--run-args=/x", engine_},          // extra text without a program
        {"build", "-o", out, "--package-size=big", engine_},     // size not a number
        {"build", "-o", out, "--copy-to-temp-first", engine_},   // relaunching needs a launcher
    };
    for (const auto& args : cases) {
        Captured run = RunCaptured(RunBuild, args);
        // The last argument identifies the failing case in the message.
        EXPECT_EQ(run.Code, kExitUsage) << args.back();
        EXPECT_NE(run.Err.find("Try 'vpack build --help'"), std::string::npos) << run.Err;
    }
    EXPECT_EQ(RunCaptured(RunList, {"list"}).Code, kExitUsage);
    EXPECT_EQ(RunCaptured(RunVerify, {"verify", "a", "b"}).Code, kExitUsage);
    Captured help = RunCaptured(RunBuild, {"build", "--help"});
    EXPECT_EQ(help.Code, kExitOk);
    EXPECT_NE(help.Out.find("--identity-token"), std::string::npos);
}

// Problems found while building (a missing input, a run target that names none of the given files,
// a stub that is not a launcher image, a file that is not a language INI) exit with kExitProblem,
// and their message starts with "vpack build: ".
TEST_F(VpackTest, BuildProblemsExitWithOne) {
    std::string out = folder_.File("x.exe");
    const std::vector<std::vector<std::string>> cases = {
        {"build", "-o", out, folder_.File("missing.bin")},
        {"build", "-o", out, "--run=nothere.exe", engine_},
        {"build", "-o", out, "-s", readme_, engine_},  // not a launcher image
        {"build", "-o", out, "-l", engine_, engine_},  // not a language INI
    };
    for (const auto& args : cases) {
        Captured run = RunCaptured(RunBuild, args);
        EXPECT_EQ(run.Code, kExitProblem) << run.Err;
        EXPECT_NE(run.Err.find("vpack build: "), std::string::npos);
    }
}
