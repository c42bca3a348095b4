// vpack build --web as a publisher uses it: the package file to upload and the web launcher
// that fetches it, read back as the launcher reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "package/package_report.h"
#include "package/tgfileinfo.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"
#include "vpack_run.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a stub, a 30003-byte Engine.exe, a readme, a two-language table and an empty out
// folder; builds write only into out, so OutputNames shows what a build left there.
class VpackWebTest : public testing::Test {
protected:
    void SetUp() override {
        stub_ = folder_.Write("launcher.exe", StubImage(2048));
        engine_ = folder_.Write("Engine.exe", std::string(30000, 'e') + "end");
        readme_ = folder_.Write("readme.txt", "Read me.\n");
        // The two sections give the package a language table with English and German text for the
        // same entry s10.
        languages_ = folder_.Write("lang.ini", "[English]\ns10=Downloading\n[German]\ns10=Herunterladen\n");
        out_ = folder_.File("out");
        // Created up front so OutputNames can list it even when a refused build writes nothing.
        fs::create_directory(out_);
    }
    std::vector<std::string> OutputNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A web build into out/ with the given options before the files.
    Captured BuildWeb(std::vector<std::string> options) {
        // Options come after -o and before the two input files, which are always appended last.
        std::vector<std::string> args = {"build", "-s", stub_, "-o", out_ + "/setup.exe"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(engine_);
        args.push_back(readme_);
        return RunCaptured(RunBuild, args);
    }
    // The token the build printed.
    static std::string PrintedToken(const std::string& out) {
        size_t line = out.find("download token");
        if (line == std::string::npos) return "(none)";
        // The token starts after the first ": " following the match and runs to the line end; for
        // the line "download token: T" followed by a newline that gives T, and for the random form
        // the ": " after the bracketed hint.
        size_t at = out.find(": ", line) + 2;
        return out.substr(at, out.find('\n', at) - at);
    }
    ScratchFolder folder_;
    std::string stub_, engine_, readme_, languages_, out_;
};

}  // namespace

TEST_F(VpackWebTest, WritesTheLauncherAndTheMatchingPackageFile) {
    Captured build = BuildWeb({"--web=https://dl.example.com/app/", "--package-file=product.exe", "-l", languages_,
                               "--run=Engine.exe", "--download-token=SECRET 7", "--ask-before-download",
                               "--write-agent-copy", "--agent-file=agent.exe", "--hide", "--confirm-temp-drive",
                               "--show-activity-bar"});
    ASSERT_EQ(build.Code, kExitOk) << build.Err;
    EXPECT_EQ(OutputNames(), (std::vector<std::string>{"product.exe", "setup.exe"}));
    const std::string setup = out_ + "/setup.exe", product = out_ + "/product.exe";
    // The trailing slash of the base URL is dropped when stored, and the printed upload location
    // joins it with the package file name.
    EXPECT_NE(build.Out.find("upload it as https://dl.example.com/app/product.exe"), std::string::npos) << build.Out;
    EXPECT_NE(build.Out.find("download token: SECRET 7\n"), std::string::npos) << build.Out;

    TGFileInfo launcher = TGFileInfo::Create(setup), package = TGFileInfo::Create(product);
    ASSERT_TRUE(launcher.HasSignature() && package.HasSignature());
    // The launcher: no files, the download flags, the record naming the uploaded file and its
    // real size; the publisher's options still apply to it.
    EXPECT_TRUE(launcher.DownloadPackage());
    // The publisher's --ask-before-download, --write-agent-copy, --hide and --agent-file options
    // are stored in the launcher.
    EXPECT_TRUE(launcher.AskBeforeDownload());
    EXPECT_TRUE(launcher.WriteAgentCopy());
    EXPECT_TRUE(launcher.HideSetup());
    EXPECT_EQ(launcher.AgentFileName(), "agent.exe");
    EXPECT_TRUE(launcher.ConfirmTempDrive() && launcher.ShowActivityBar());
    // The launcher packs no files: FileCount is 0 and a listing finds no records.
    EXPECT_EQ(launcher.Trailer().FileCount, 0u);
    EXPECT_TRUE(ListPackage(setup).Records.empty());
    EXPECT_EQ(launcher.DownloadURL(), "https://dl.example.com/app");
    EXPECT_EQ(launcher.PackageFileName(), "product.exe");
    EXPECT_FALSE(launcher.AlwaysDownload());
    // PackageSize holds the package file's real byte count as decimal text.
    EXPECT_EQ(launcher.PackageSize(), std::to_string(fs::file_size(product)));
    // The stored token differs from the clear one; passing true returns it in clear.
    EXPECT_NE(launcher.DownloadIdentityToken(false), "SECRET 7");  // stored scrambled
    EXPECT_EQ(launcher.DownloadIdentityToken(true), "SECRET 7");
    EXPECT_LT(fs::file_size(setup), fs::file_size(product));

    // The package: a whole setup of its own, not a web launcher, with the same texts and token.
    EXPECT_FALSE(package.DownloadPackage());
    EXPECT_FALSE(package.AskBeforeDownload());
    // The package holds both input files and shares the launcher's language table and agent
    // record.
    EXPECT_EQ(package.Trailer().FileCount, 2u);
    EXPECT_EQ(package.LanguageTable(), launcher.LanguageTable());
    EXPECT_EQ(package.AgentRecord(), launcher.AgentRecord());
    EXPECT_TRUE(package.ConfirmTempDrive() && package.ShowActivityBar());
    EXPECT_EQ(package.DownloadIdentityToken(true), "SECRET 7");
    // TokensMatch holds in both directions for a launcher and the package of the same build.
    EXPECT_TRUE(launcher.TokensMatch(package));
    EXPECT_TRUE(package.TokensMatch(launcher));

    for (const std::string& file : {setup, product}) {
        Captured verify = RunCaptured(RunVerify, {"verify", file});
        EXPECT_EQ(verify.Code, kExitOk) << file << ": " << verify.Err;
    }
    // Extracting the package restores both files and reports Engine.exe, from --run, as the
    // program to start.
    Captured extract = RunCaptured(RunExtract, {"extract", product, folder_.File("unpacked")});
    ASSERT_EQ(extract.Code, kExitOk) << extract.Err;
    EXPECT_EQ(FileText(folder_.File("unpacked/Engine.exe")), FileText(engine_));
    EXPECT_EQ(FileText(folder_.File("unpacked/readme.txt")), "Read me.\n");
    EXPECT_NE(extract.Out.find("program to start: Engine.exe"), std::string::npos) << extract.Out;

    Captured list = RunCaptured(RunList, {"list", setup});
    EXPECT_EQ(list.Code, kExitOk);
    // The launcher's listing shows the download flag, the token in clear, the package size, the
    // full fetch URL and no records.
    for (const std::string& expected :
         {std::string("DownloadPackage=1"), std::string("(clear: SECRET 7)"),
          "package size           " + launcher.PackageSize(),
          std::string("fetched from           https://dl.example.com/app/product.exe"), std::string("Records: 0")})
        EXPECT_NE(list.Out.find(expected), std::string::npos) << expected << "\n" << list.Out;
}

TEST_F(VpackWebTest, WithoutATokenEachBuildTakesARandomOneThatOnlyItsOwnPackageMatches) {
    // Neither build passes --download-token, so each picks its own random token and prints it with
    // a hint on choosing one.
    Captured first = BuildWeb({"--web=http://dl.example.com", "--package-file=first.pkg", "--always-download"});
    Captured second = BuildWeb({"--web=http://dl.example.com", "--package-file=second.pkg"});
    ASSERT_EQ(first.Code, kExitOk) << first.Err;
    ASSERT_EQ(second.Code, kExitOk) << second.Err;
    EXPECT_NE(first.Out.find("download token, random (--download-token=TEXT chooses one): "), std::string::npos)
        << first.Out;
    // The second build replaced the first launcher; the first package file stays beside it.
    TGFileInfo secondLauncher = TGFileInfo::Create(out_ + "/setup.exe");
    TGFileInfo firstPackage = TGFileInfo::Create(out_ + "/first.pkg"), secondPackage = TGFileInfo::Create(out_ + "/second.pkg");

    // The first launcher was overwritten, so the first build's token is read from its package
    // file.
    EXPECT_EQ(firstPackage.DownloadIdentityToken(true), PrintedToken(first.Out));
    EXPECT_EQ(secondLauncher.DownloadIdentityToken(true), PrintedToken(second.Out));
    // A random token is 16 characters long and differs between the two builds.
    EXPECT_EQ(PrintedToken(first.Out).size(), 16u);
    EXPECT_NE(PrintedToken(first.Out), PrintedToken(second.Out));
    EXPECT_TRUE(secondLauncher.TokensMatch(secondPackage));
    // A package of another build carries another token, so the second launcher does not match it.
    EXPECT_FALSE(secondLauncher.TokensMatch(firstPackage)) << "a package of another build is refused";
    // --always-download was given to the first build only.
    EXPECT_TRUE(firstPackage.AlwaysDownload());
    EXPECT_EQ(secondLauncher.PackageSize(), std::to_string(fs::file_size(out_ + "/second.pkg")));
}

TEST_F(VpackWebTest, UsageErrorsNameWhatIsMissingAndWriteNothing) {
    const std::string web = "--web=https://dl.example.com", name = "--package-file=product.exe";
    // Each option set is a usage error whose message contains Says, followed by the build help
    // hint.
    struct Case {
        std::vector<std::string> Options;
        const char* Says;
    } cases[] = {
        {{web}, "--web needs --package-file=NAME"},
        {{"--web", name}, "--web needs the base URL"},  // the next argument is taken as the URL
        {{"--web=", name}, "--web needs the base URL"},
        {{"--web=dl.example.com/app", name}, "starting with http:// or https://"},
        {{web, "--package-file=sub/product.exe"}, "--package-file: \"sub/product.exe\" is not a plain file name"},
        {{web, "--package-file=NUL.pkg"}, "is the name of a device"},
        {{web, "--package-file=SETUP.EXE"}, "names the web launcher itself"},
        {{web, name, "--download-url=http://other.example"}, "leave out --download-url and --package-size"},
        {{web, name, "--package-size=100"}, "leave out --download-url and --package-size"},
        {{web, name, "--volume-size=1M"}, "leave out --volume-size"},
        {{web, name, "--copy-to-temp-first"}, "leave out --copy-to-temp-first"},
        {{web, name, "--download-token="}, "--download-token must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        Captured run = BuildWeb(c.Options);
        EXPECT_EQ(run.Code, kExitUsage);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Try 'vpack build --help'"), std::string::npos) << run.Err;
        // out must stay empty after each refused build, so neither the launcher nor the package
        // file is written.
        EXPECT_EQ(OutputNames(), std::vector<std::string>{});
    }
    // --web without -s is refused with a message naming --stub.
    Captured noStub = RunCaptured(RunBuild, {"build", "-o", out_ + "/setup.exe", web, name, engine_});
    EXPECT_EQ(noStub.Code, kExitUsage);
    EXPECT_NE(noStub.Err.find("--web needs --stub"), std::string::npos) << noStub.Err;
    // As the last argument --web has no value to take, which is reported as a missing option
    // value.
    Captured noUrl = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", out_ + "/setup.exe", name, engine_, "--web"});
    EXPECT_EQ(noUrl.Code, kExitUsage);
    EXPECT_NE(noUrl.Err.find("option needs a value: --web"), std::string::npos) << noUrl.Err;
    EXPECT_EQ(OutputNames(), std::vector<std::string>{});
    Captured help = RunCaptured(RunBuild, {"build", "--help"});
    EXPECT_NE(help.Out.find("--web=BASE_URL"), std::string::npos);
}

TEST_F(VpackWebTest, ALauncherThatCannotBeWrittenTakesItsPackageFileAlong) {
    // A directory where the launcher goes makes the build fail with kExitProblem; afterwards out
    // holds only that directory, so product.pkg is not left behind.
    fs::create_directory(out_ + "/setup.exe");  // in the launcher's way
    Captured build = BuildWeb({"--web=https://dl.example.com", "--package-file=product.pkg"});
    EXPECT_EQ(build.Code, kExitProblem);
    EXPECT_NE(build.Err.find("vpack build: cannot create " + out_ + "/setup.exe"), std::string::npos) << build.Err;
    EXPECT_EQ(OutputNames(), std::vector<std::string>{"setup.exe"});
}
