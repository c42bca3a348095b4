// The agent's fetch of one file against the loopback nginx, the fault server and local folders:
// what is stored, what is refused and deleted, and the boxes the user sees.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/debug_log_win32.h"
#include "http_servers.h"
#include "message_box_reader.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"
#include "settings/ini_store_win32.h"
#include "support/file_text.h"
#include "test_support.h"
#include "transfer/http_client_win32.h"
#include "update/agent_fetch_win32.h"
#include "update/update_checks_win32.h"

namespace {

// Written in SetUp; finding it unchanged shows that a refused fetch did not replace the stored
// description.
constexpr char kOldDescription[] = "[NewSetup]\r\nVersionNew=1\r\n";

// Each test gets the loopback servers, its own setup carrying PRODUCT-1 and an old description. It
// also gets a served file name holding the process id, which TearDown removes from the web root.
class AgentFetchTest : public testing::Test {
protected:
    void SetUp() override {
        servers = TestServers();
        ASSERT_NE(servers.Web, 0);
        // own is the agent's own package, whose token a fetched setup must match.
        own = TGFileInfo::Create(WriteSetup(folder.File("own.exe"), "PRODUCT-1"));
        ASSERT_TRUE(WriteFileText(settings.DescriptionPath(), kOldDescription));
        name = "agentfetch_" + std::to_string(GetCurrentProcessId()) + ".exe";
    }
    void TearDown() override { DeleteFileA((servers.WebRoot + name).c_str()); }
    // Writes a minimal package whose agent record carries the scrambled token, so a fetched copy
    // is accepted or refused by it.
    static std::string WriteSetup(const std::string& path, const std::string& token) {
        PackageLayout layout;
        layout.AgentRecord = "|http://example.com/up|product.info|agent.exe|" + ScrambleToken(token) + "||";
        layout.Files = {{"readme.txt", "", "text", 0, false, ""}};
        EXPECT_EQ(WritePackage(layout, path), "");
        return path;
    }
    // With confirmation on, setup fetch failures are shown in boxes. That lets an empty box list
    // prove nothing was shown.
    void ConfirmDownloads() {
        ASSERT_TRUE(WriteFileText(settings.DescriptionPath(), "[NewSetup]\r\nRequestConfirmationBeforeDownload=1\r\n"));
    }
    // The fetch while the test plays the user; the boxes' texts in order.
    bool Fetch(const std::string& location, const std::string& file, int kind, std::vector<std::string>& boxes) {
        // No window is passed, and every box is answered with OK and recorded as caption plus
        // plain text.
        AgentFetchContext context{state, settings, own, nullptr};
        bool result = false;
        PlayBoxes([&] { result = DownloadFileAU(context, location, file, kind, error); },
                  [&](int, const BoxView& box) {
                      boxes.push_back(box.Caption + ": " + box.Plain);
                      Press(box, "&OK");
                  });
        return result;
    }
    // WebUrl("") ends with a slash; dropping its last character gives a base that the fetch joins
    // with /name, as the expected URL below shows.
    std::string WebBase() const { return servers.WebUrl("").substr(0, servers.WebUrl("").size() - 1); }

    HttpServers servers;
    TestFolder folder;
    WinIniStore store;
    // The agent's files live in the test folder, with product.info as the description name.
    AgentSettings settings{store, AgentFilesFor(folder.Path() + "\\", "product.info")};
    TGFileInfo own;
    AgentState state;
    std::string name, error;
};

TEST_F(AgentFetchTest, TheDescriptionIsStoredOnlyWhenItIsOne) {
    std::vector<std::string> boxes;
    ASSERT_TRUE(WriteFileText(servers.WebRoot + name, "[NewSetup]\r\nVersionNew=2\r\n"));
    EXPECT_TRUE(Fetch(WebBase(), name, kFetchDescription, boxes));
    EXPECT_EQ(error, "");
    EXPECT_EQ(FileText(settings.DescriptionPath()), "[NewSetup]\r\nVersionNew=2\r\n");

    // An error page sent with status 200: explained, and the stored description stays.
    ASSERT_TRUE(WriteFileText(settings.DescriptionPath(), kOldDescription));
    EXPECT_FALSE(Fetch(servers.FaultUrl("html200"), name, kFetchDescription, boxes));
    // The error starts with the page's own text, tags included.
    EXPECT_EQ(error.substr(0, 30), "<B>404 File Not Found...</B><P");
    EXPECT_EQ(FileText(settings.DescriptionPath()), kOldDescription);
    EXPECT_TRUE(boxes.empty()) << "the probe reports a failed description, not the fetch";
}

TEST_F(AgentFetchTest, ASetupIsKeptOnlyWithThisProductsToken) {
    const std::string copy = settings.AgentFolder() + name;
    const struct {
        const char* token;
        bool accepted;
    } cases[] = {{"PRODUCT-1", true}, {"PRODUCT-2", false}};
    // A setup with this product's token stays in the agent folder. One with another token is
    // deleted and reported in a box.
    for (const auto& c : cases) {
        std::vector<std::string> boxes;
        WriteSetup(servers.WebRoot + name, c.token);
        EXPECT_EQ(Fetch(WebBase(), name, kFetchSetup, boxes), c.accepted) << c.token;
        EXPECT_EQ(error, "");
        EXPECT_EQ(FileExists(copy), c.accepted) << "another product's setup is deleted";
        EXPECT_EQ(boxes, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"Error: ERROR\r\n\r\nBad Secret Token!\r\n"});
    }
}

TEST_F(AgentFetchTest, FromALocalFolderAndInTestModeOnlyFromTheTestFolder) {
    TestFolder publication;
    WriteSetup(publication.File(name), "PRODUCT-1");
    std::vector<std::string> boxes;
    // A folder location is read directly and copied to the agent folder.
    EXPECT_TRUE(Fetch(publication.Path(), name, kFetchSetup, boxes));
    EXPECT_TRUE(FileText(settings.AgentFolder() + name) == FileText(publication.File(name)));

    // Test mode takes the test folder in place of the location.
    state.TestMode = true;
    state.TestLocation = publication.Path();
    // The location cannot be reached, yet the fetch succeeds from the test folder.
    EXPECT_TRUE(Fetch("http://127.0.0.1:1/nowhere", name, kFetchSetup, boxes));
    // A test location that is no folder fetches nothing, so no identity can be shown.
    state.TestLocation = WebBase();
    WriteSetup(servers.WebRoot + name, "PRODUCT-1");
    EXPECT_FALSE(Fetch(WebBase(), name, kFetchSetup, boxes));
    EXPECT_FALSE(FileExists(settings.AgentFolder() + name)) << "nothing from before is used";
    // boxes is shared by all three fetches, so this single box also shows the first two fetches
    // showed none.
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: ERROR\r\n\r\nBad Secret Token!\r\n"});
}

TEST_F(AgentFetchTest, AFailedDownloadIsReportedWhenDownloadsAreConfirmed) {
    ConfirmDownloads();
    std::vector<std::string> boxes;
    EXPECT_FALSE(Fetch(WebBase(), name, kFetchSetup, boxes));
    const std::string url = WebBase() + "/" + name;
    EXPECT_EQ(error, url + " --- File Not Found !");
    EXPECT_EQ(boxes, std::vector<std::string>{"Attention: ATTENTION\r\n\r\n" + url + "\r\n\r\nUnable to Download File!\r\n"});

    // A folder that lacks the file: "File not Found!".
    TestFolder publication;
    boxes.clear();
    EXPECT_FALSE(Fetch(publication.Path(), name, kFetchSetup, boxes));
    EXPECT_NE(error, "");
    EXPECT_EQ(boxes, std::vector<std::string>{"Attention: ATTENTION\r\n\r\n" + publication.Path() + "/" + name +
                                              "\r\n\r\nFile not Found!\r\n"});
    // The failed fetch leaves no file in the agent folder.
    EXPECT_FALSE(FileExists(settings.AgentFolder() + name));
}

// Device names and empty or dot names are refused before any transfer, with no box despite
// confirmation. The device check looks at the last path part, as com1.exe shows.
TEST_F(AgentFetchTest, ANameThatIsNoPlainFileIsRefusedBeforeAnythingIsDone) {
    ConfirmDownloads();
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"NUL", "Invalid file name: \"NUL\" is the name of a device"},
        {"http://example.com/up/com1.exe", "Invalid file name: \"com1.exe\" is the name of a device"},
        {"..", "Invalid file name: \"..\" is not a file name"},
        {"http://example.com/up/", "Invalid file name: a file name is empty"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> boxes;
        EXPECT_FALSE(Fetch(WebBase(), c.name, kFetchSetup, boxes)) << c.name;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(boxes.empty()) << c.name;
    }
}

TEST_F(AgentFetchTest, ADescriptionLargerThanAnyIsRefusedFromAFolderToo) {
    TestFolder publication;
    // One byte over kMaxMemoryDownload is refused, and the error names the file and the limit
    // text.
    ASSERT_TRUE(WriteFileText(publication.File("product.info"), std::string(kMaxMemoryDownload + 1, 'x')));
    std::vector<std::string> boxes;
    EXPECT_FALSE(Fetch(publication.Path(), "product.info", kFetchDescription, boxes));
    EXPECT_EQ(error, "product.info --- Error downloading file (" + MemoryLimitText() + ")");
    EXPECT_EQ(FileText(settings.DescriptionPath()), kOldDescription);
}

// A size fits when it lies less than 100 from the announced one. The 1000-byte local file passes
// at 1099 and 901 but fails at 1100, and the 5000-byte web file fails at 4900.
TEST_F(AgentFetchTest, TheOfferedFileHasTheAnnouncedSizeWhereItLies) {
    TestFolder publication;
    ASSERT_TRUE(WriteFileText(publication.File(name), std::string(1000, 'x')));
    ASSERT_TRUE(WriteFileText(servers.WebRoot + name, std::string(5000, 'x')));
    const struct {
        std::string location;
        const char* sizeKey;
        int64_t announced;
        bool informs;
        bool fits;
    } cases[] = {
        {publication.Path(), "SizeOfUpdateFile", 1099, false, true},
        {publication.Path(), "SizeOfUpdateFile", 1100, false, false},
        {publication.Path(), "SizeOfUpdateFile", 901, false, true},
        {WebBase(), "SizeOfUpdateFile", 5000, false, true},   // asked over HTTP
        {WebBase(), "SizeOfUpdateFile", 4900, false, false},
        // An information publication checks the information file's size.
        {publication.Path(), "SizeOfInformFile", 1000, true, true},
        // Not found anywhere reads as -1.
        {servers.ClosedUrl("up"), "SizeOfUpdateFile", 98, false, true},
        {servers.ClosedUrl("up"), "SizeOfUpdateFile", 99, false, false},
    };
    for (const auto& c : cases) {
        // For an information publication the offered file is x.exe and the real file is the
        // information file, so its size is the one checked.
        const std::string file = c.informs ? "x.exe" : name;
        const std::string informationFile = c.informs ? name : "x.txt";
        // The size is written under both [NewSetup] and [AutoInform], with AutoInform set per
        // case.
        ASSERT_TRUE(WriteFileText(settings.DescriptionPath(), std::string("[NewSetup]\r\n") + c.sizeKey + "=" +
                                                                  std::to_string(c.announced) + "\r\n[General]\r\nAutoInform=" +
                                                                  (c.informs ? "1" : "0") + "\r\n[AutoInform]\r\n" +
                                                                  c.sizeKey + "=" + std::to_string(c.announced) + "\r\n"));
        AgentFetchContext context{state, settings, own, nullptr};
        EXPECT_EQ(UpdateSizeCheck(context, c.location, file, informationFile), c.fits) << c.location << " " << c.announced;
    }
}

// Each description stops the checks at another state; the run log names state and reason.
TEST_F(AgentFetchTest, OrderedChecksOnTheRealFiles) {
    TestFolder publication;
    ASSERT_TRUE(WriteFileText(publication.File(name), std::string(1000, 'x')));
    // Installed version 3 with stamp 5 and re-ask due 100 seconds after 1000: with the same stamp,
    // 1100 is too early and 1101 is due.
    const std::string installed = "[OriginalSetup]\r\nVersionOriginal=3\r\nStamp=5\r\nReAskSecondsInterval=100\r\n"
                                  "ReAskSecondsLast=1000\r\n";
    // The offer points at the 1000-byte file with its exact size. The last case announces 1100,
    // which is 100 off and gives state 5.
    const std::string offer = "DownloadURL_UPDATE=" + publication.Path() + "\r\nNameOfUpdateFile=" + name +
                              "\r\nSizeOfUpdateFile=1000\r\n";
    const struct {
        bool fetched;
        std::string settingsFile, description;
        int64_t now;
        bool requested;
        int state;
        const char* logLine;
    } cases[] = {
        {false, installed, "VersionNew=4\r\nStamp=6\r\n" + offer, 2000, false, 0, "0 - Error downloading .INFO file"},
        {true, "[OriginalSetup]\r\nVersionOriginal=0\r\n", "VersionNew=4\r\n" + offer, 2000, false, 1,
         "1 - Error reading .ORIGINAL file"},
        // The same Stamp until the re-ask time has passed: too early, unless the user asked.
        {true, installed, "VersionNew=4\r\nStamp=5\r\n" + offer, 1100, false, 2, "2 - Too early for retesting"},
        {true, installed, "VersionNew=4\r\nStamp=5\r\n" + offer, 1101, false, 6, "6 - OK"},
        {true, installed, "VersionNew=4\r\nStamp=5\r\n" + offer, 1099, true, 6, "6 - OK"},
        {true, installed, "VersionNew=3\r\nStamp=6\r\n" + offer, 2000, false, 3,
         "3 - New version is not higher then old version"},
        {true, installed, "VersionNew=4\r\nStamp=6\r\nValidVersions=1,2\r\n" + offer, 2000, false, 4,
         "4 - \"Valid for version\" mismatch"},
        {true, installed, "VersionNew=4\r\nStamp=6\r\nValidVersions=2,3\r\n" + offer, 2000, false, 6, "6 - OK"},
        {true, installed, "VersionNew=4\r\nStamp=6\r\nDownloadURL_UPDATE=" + publication.Path() +
                              "\r\nNameOfUpdateFile=" + name + "\r\nSizeOfUpdateFile=1100\r\n",
         2000, false, 5, "5 - Download file size error"},
    };
    // The run log is on for the loop and deleted before each case, so each log holds only that
    // case's line.
    SetRunLogSwitch(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        ASSERT_TRUE(WriteFileText(settings.SettingsPath(), c.settingsFile));
        ASSERT_TRUE(WriteFileText(settings.DescriptionPath(), "[NewSetup]\r\n" + c.description));
        DeleteFileA(LogFilePath().c_str());
        // The test maps a user-requested check to CycleMode 1.
        state.CycleMode = c.requested ? 1 : 0;
        AgentFetchContext context{state, settings, own, nullptr};
        int checked = -1;
        std::string reason;
        // True only for state 6; the state and its reason come back through checked and reason.
        EXPECT_EQ(GetOkToPerformAU(context, c.fetched, c.now, checked, reason), c.state == 6);
        EXPECT_EQ(checked, c.state);
        const std::string log = FileText(LogFilePath());
        // Each log line gives the state, a dash and the reason, ended by CRLF.
        EXPECT_NE(log.find("GetOkToPerformAU = " + std::string(c.logLine) + "\r\n"), std::string::npos) << log;
    }
    // Switching the log off and deleting it lets later tests start without it.
    SetRunLogSwitch(false);
    DeleteFileA(LogFilePath().c_str());
}

}  // namespace
