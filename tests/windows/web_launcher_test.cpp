// The web launcher end to end on the real launcher.exe: a small launcher whose package lies on
// the loopback nginx (or beside it, or on the fault server), with the reference engine inside
// the package. The test plays the user at the boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "foundation/binary_file.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "http_servers.h"
#include "message_box_reader.h"
#include "package/agent_copy.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/publisher_key.h"
#include "polling.h"
#include "support/file_text.h"
#include "support/signature_fixtures.h"
#include "test_support.h"

namespace {

constexpr char kCaption[] = "Web Test Setup";
constexpr char kToken[] = "Vellum-Web-Token-7";

std::string DownloadRecord(const std::string& baseUrl, const std::string& packageName, const std::string& token,
                           const std::string& size, bool alwaysDownload = false) {
    return "|" + baseUrl + "|" + packageName + "|" + (alwaysDownload ? "1" : "0") + "|" + ScrambleToken(token) + "|" +
           size + "|";
}

class WebLauncherTest : public testing::Test {
protected:
    void SetUp() override {
        servers = TestServers();
        ASSERT_NE(servers.Web, 0);
        // A name of this test's own: the temporary folder and the web root are shared.
        packageName = "webpkg_" + std::to_string(GetCurrentProcessId()) + ".exe";
    }
    void TearDown() override {
        DeleteFileA((servers.WebRoot + packageName).c_str());
        DeleteFileA((servers.WebRoot + packageName + ".sig").c_str());
        DeleteFileA(DownloadedPath().c_str());
    }
    // The engine installs data.txt and, when asked, the agent copy that lies in its folder.
    std::string Instructions(bool withAgentCopy) const {
        return "[Engine]\r\nTargetFolder=" + target + "\r\nExitCode=5\r\n[Files]\r\n1=data.txt\r\n" +
               (withAgentCopy ? "2=agent.exe\r\n" : "");
    }
    // The package the web launcher fetches: a whole setup with the engine, carrying the token.
    void WritePackage(const std::string& path, const std::string& token, bool withAgentCopy = false) const {
        PackageLayout layout;
        layout.LanguageTable = std::string("\x02\x01" "English\x01s0=") + kCaption + "\x01\x02";
        layout.HasDownloadRecord = true;
        layout.DownloadRecord = DownloadRecord("", packageName, token, "0");
        layout.Files = {{"Engine.exe", EnginePath(), "", 0, true, ""},
                        {"Engine.ini", "", Instructions(withAgentCopy), 0, false, ""},
                        {"data.txt", "", "payload", 0, false, ""}};
        WriteLauncherWithPackage(layout, path);
    }
    // The web launcher: no files, the download record pointing at baseUrl.
    std::string WriteWebLauncher(const std::string& baseUrl, uint8_t askBeforeDownload = 0,
                                 const std::string& size = "1048576", bool writeAgentCopy = false) const {
        PackageLayout layout;
        layout.LanguageTable = std::string("\x02\x01" "English\x01s0=") + kCaption + "\x01\x02";
        layout.AgentRecord = "|http://127.0.0.1/upd|upd.ini|agent.exe|||";
        layout.HasDownloadRecord = true;
        layout.DownloadRecord = DownloadRecord(baseUrl, packageName, kToken, size);
        if (!publisherKey.empty()) layout.DownloadRecord += PublisherKeyField(publisherKey) + "|";
        layout.DownloadPackage = 1;
        layout.AskBeforeDownload = askBeforeDownload;
        layout.WriteAgentCopy = writeAgentCopy ? 1 : 0;
        const std::string path = folder.File("websetup.exe");
        WriteLauncherWithPackage(layout, path);
        return path;
    }
    std::string WebBase() const { return servers.WebUrl("").substr(0, servers.WebUrl("").size() - 1); }
    std::string DownloadedPath() const { return TempFolder(true) + packageName; }
    bool Installed() const { return FileText(target + "\\data.txt") == "payload"; }

    HttpServers servers;
    std::string publisherKey;  // DER; the web launcher's download record carries it when set
    std::string packageName;
    TestFolder folder;
    std::string target = folder.File("installed");
};

TEST_F(WebLauncherTest, FetchesChecksAndRunsThePackageThenDeletesTheDownload) {
    WritePackage(servers.WebRoot + packageName, kToken);
    const ProcessResult run = RunAndCapture(WriteWebLauncher(WebBase()), "", 120000);
    EXPECT_EQ(run.ExitCode, 5u);
    EXPECT_TRUE(Installed());
    EXPECT_FALSE(FileExists(DownloadedPath()));
    EXPECT_FALSE(FileExists(target + "\\agent.exe")) << "no agent copy was asked for";
}

TEST_F(WebLauncherTest, APackageBesideTheLauncherIsUsedAsItIsAndKept) {
    // Nothing listens at the URL: a connection test or a download would fail.
    const std::string launcher = WriteWebLauncher(servers.ClosedUrl("setups"));
    WritePackage(folder.File(packageName), kToken);
    const ProcessResult run = RunAndCapture(launcher, "", 120000);
    EXPECT_EQ(run.ExitCode, 5u);
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(FileExists(folder.File(packageName)));
}

TEST_F(WebLauncherTest, TheAgentCopyIsWrittenBeforeTheDownload) {
    WritePackage(servers.WebRoot + packageName, kToken, true);
    const std::string launcher = WriteWebLauncher(WebBase(), 0, "1048576", true);
    const ProcessResult run = RunAndCapture(launcher, "", 120000);
    EXPECT_EQ(run.ExitCode, 5u);
    // The engine copied it from the work folder, where it lay before the package's files came.
    const std::string copy = FileText(target + "\\agent.exe");
    EXPECT_TRUE(copy == AgentCopyBytes(FileText(launcher))) << copy.size() << " bytes";
    ASSERT_GT(copy.size(), 5u);
    EXPECT_EQ(copy[copy.size() - 5], '\x01');
}

TEST_F(WebLauncherTest, TheQuestionShowsTheSizeAndNoFetchesNothing) {
    WritePackage(servers.WebRoot + packageName, kToken);
    BoxView question;
    const ProcessResult run = RunAnsweringBox(WriteWebLauncher(WebBase(), 1, "1048576"), "", "&No", question);
    ASSERT_NE(question.Box, nullptr);
    EXPECT_EQ(question.Caption, "Confirm");
    EXPECT_NE(question.Plain.find("Size: 1.00 MB"), std::string::npos) << question.Plain;
    EXPECT_FALSE(Installed());
    // No second box: a declined download is no error.
    EXPECT_EQ(ReadBox(1500).Box, nullptr);
    EXPECT_EQ(FileText(servers.Folder + "\\nginx-access.log").find(packageName), std::string::npos);
    EXPECT_TRUE(run.Started);
}

TEST_F(WebLauncherTest, ASizeThatIsNoNumberIsShownAsZero) {
    BoxView question;
    RunAnsweringBox(WriteWebLauncher(WebBase(), 1, "lots"), "", "&No", question);
    ASSERT_NE(question.Box, nullptr);
    EXPECT_NE(question.Plain.find("Size: 0.000 MB"), std::string::npos) << question.Plain;
}

TEST_F(WebLauncherTest, WrongPackagesAreExplainedDeletedAndNotRun) {
    const struct {
        std::string base;  // where the package is fetched from
        bool otherToken;
        std::string text;  // the start of the error box's text
    } cases[] = {
        {WebBase(), true, "Bad Secret Token!"},
        // An HTML error page sent with status 200 in place of the package.
        {servers.FaultUrl("html200"), false,
         "404 File Not Found...\r\n\r\nURL:  " + servers.FaultUrl("html200/") + packageName +
             ".\r\n\r\nPlease make sure the file is available and access is allowed to this file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        if (c.otherToken) WritePackage(servers.WebRoot + packageName, "another token");
        for (const char* arguments : {"", "/hide"}) {
            BoxView error;
            const ProcessResult run = RunAnsweringBox(WriteWebLauncher(c.base), arguments, "&OK", error);
            ASSERT_NE(error.Box, nullptr) << "hidden or not, the error is shown: " << arguments;
            EXPECT_EQ(error.Caption, "Error");
            EXPECT_EQ(error.Plain, "ERROR\r\n\r\n" + c.text + "\r\n");
            EXPECT_FALSE(Installed());
            EXPECT_FALSE(FileExists(DownloadedPath()));
            EXPECT_EQ(run.ExitCode, 0u);
        }
    }
}

// With a publisher key in its download record the launcher runs a package only when the
// signature beside it, on the server or in the launcher's folder, verifies.
TEST_F(WebLauncherTest, WithAPublisherKeyOnlyASignedPackageRuns) {
    ASSERT_TRUE(PemBlock(kTestPublicKey, "PUBLIC KEY", publisherKey));
    const std::string privateKey = folder.File("publisher.key");
    ASSERT_TRUE(WriteFileText(privateKey, kTestPrivateKeyPkcs1));
    const struct {
        const char* name;
        bool beside;        // the package lies beside the launcher, not on the server
        bool sign;
        bool changeAfter;   // a letter of the DOS stub's message changed after signing
    } cases[] = {
        {"signed", false, true, false},
        {"signed, beside the launcher", true, true, false},
        {"no signature", false, false, false},
        {"changed after signing", false, true, true},
        {"beside the launcher without its signature", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string package = c.beside ? folder.File(packageName) : servers.WebRoot + packageName;
        WritePackage(package, kToken);
        DeleteFileA((package + ".sig").c_str());
        if (c.sign) {
            ASSERT_EQ(RunAndCapture(VPACK_EXE, "sign --key \"" + privateKey + "\" \"" + package + "\"").ExitCode, 0u);
        }
        if (c.changeAfter) {
            ASSERT_TRUE(PatchFile(package, 0x50, "X", 1));
        }
        const std::string launcher = WriteWebLauncher(c.beside ? servers.ClosedUrl("setups") : WebBase());
        const bool runs = c.sign && !c.changeAfter;
        if (runs) {
            EXPECT_EQ(RunAndCapture(launcher, "", 120000).ExitCode, 5u);
        } else {
            BoxView error;
            RunAnsweringBox(launcher, "", "&OK", error);
            ASSERT_NE(error.Box, nullptr);
            EXPECT_EQ(error.Plain, "ERROR\r\n\r\nBad Secret Token!\r\n");
        }
        EXPECT_EQ(Installed(), runs);
        EXPECT_FALSE(FileExists(DownloadedPath())) << "a download is never kept";
        DeleteFileA((target + "\\data.txt").c_str());
        DeleteFileA(folder.File(packageName).c_str());
    }
}

TEST_F(WebLauncherTest, APackageNameThatIsNoPlainFileIsRefused) {
    const std::string ownName = packageName;
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"..\\outside.exe", "\"..\\outside.exe\" is not a plain file name"},
        {"NUL", "\"NUL\" is the name of a device"},
    };
    for (const auto& c : cases) {
        packageName = c.name;
        BoxView error;
        const ProcessResult run = RunAnsweringBox(WriteWebLauncher(WebBase()), "", "&OK", error);
        ASSERT_NE(error.Box, nullptr) << c.name;
        EXPECT_EQ(error.Plain, std::string("ERROR\r\n\r\nInvalid package file name: ") + c.problem + "\r\n");
        EXPECT_EQ(run.ExitCode, 0u);
    }
    packageName = ownName;
    EXPECT_EQ(FileText(servers.Folder + "\\nginx-access.log").find("outside"), std::string::npos) << "nothing asked for";
}

TEST_F(WebLauncherTest, HiddenItAsksNothingAndRuns) {
    WritePackage(servers.WebRoot + packageName, kToken);
    const ProcessResult run = RunAndCapture(WriteWebLauncher(WebBase(), 1), "/hide", 120000);
    EXPECT_EQ(run.ExitCode, 5u);
    EXPECT_TRUE(Installed());
}

TEST_F(WebLauncherTest, ClosingTheWindowDuringADownloadAbortsIt) {
    const std::string slowUrl = servers.FaultUrl("slow/3000000/50");
    std::thread user([] {
        HWND window = nullptr;
        WaitUntil([&window] {
            window = FindWindowA(nullptr, kCaption);
            return window != nullptr && IsWindowVisible(window);
        }, 30000);
        Sleep(500);
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    });
    BoxView error;
    const ProcessResult run = RunAnsweringBox(WriteWebLauncher(slowUrl), "", "&OK", error);
    user.join();
    ASSERT_NE(error.Box, nullptr);
    EXPECT_EQ(error.Plain, "ERROR\r\n\r\nDownload Aborted\r\n");
    EXPECT_FALSE(Installed());
    EXPECT_FALSE(FileExists(DownloadedPath()));
}

}  // namespace
