// The installed product and the publication the update agent's end-to-end tests share: the
// agent with its settings file, SampleApp, an update description and a new setup on the loopback
// nginx, and the test playing the user at the agent's boxes, the listener and the debug viewer.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/date_time.h"
#include "foundation/date_time_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/process_analysis_win32.h"
#include "foundation/scramble_text.h"
#include "http_servers.h"
#include "link_recorder.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/publisher_key.h"
#include "polling.h"
#include "saved_registry_value.h"
#include "support/file_text.h"
#include "test_support.h"
#include "update/agent_messages.h"
#include "update/test_mode_win32.h"

inline constexpr char kCopyClass[] = ".AutoUpdate.X_agent";
inline constexpr char kAppClass[] = "VellumSampleApp";
inline constexpr char kToken[] = "SAMPLE-UPDATE-TOKEN";

// The [AutoUpdate] texts an installed product's settings file carries, short enough to compare
// (an INI value loses its leading blanks, so the parts join without one).
inline constexpr char kTexts[] =
    "[AutoUpdate]\r\ns2=No connection.\r\ns11=PROG_NAME 2 is out.\r\ns12= Get it?\r\ns13= Download it?\r\n"
    "s14=Install PROG_NAME now?\r\ns15=Close PROG_NAME.\r\ns16=PROG_NAME is updated.\r\ns17= Start it again?\r\n"
    "s18= It will be downloaded.\r\ns19= It will be downloaded and installed.\r\ns20=PROG_NAME will be installed.\r\n"
    "s21=No new version.\r\ns22=Look for a new PROG_NAME\r\ns23= on the Internet\r\ns24=?\r\n";

struct Publication {
    std::string Token = kToken;
    int EngineExitCode = 0;
    bool EngineCompletes = true;
    std::string NewSetup;  // [NewSetup] lines, before (and so in place of) the offer's own
};

class UpdateAgentTest : public testing::Test {
protected:
    void SetUp() override {
        TerminateWindowOwners(kCopyClass);
        TerminateWindowOwners(kAppClass);
        servers = TestServers();
        ASSERT_NE(servers.Web, 0);
        static int counter = 0;
        publication = "update_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
        ASSERT_TRUE(CreateDirectoryA((servers.WebRoot + publication).c_str(), nullptr));
        app = product.File("SampleApp.exe");
        ASSERT_TRUE(CopyFileA(BuiltProgram("SampleApp.exe").c_str(), app.c_str(), FALSE));
    }
    void TearDown() override {
        TerminateWindowOwners(kCopyClass);
        TerminateWindowOwners(kAppClass);
        DeleteFolderTree(servers.WebRoot + publication, true);
    }
    std::string Location() const { return servers.WebUrl(publication); }

    // agent.exe with its settings file: product version 1, probing once at its first tick. The
    // lines given come first, so they take the place of these.
    void Install(const std::string& settingsLines = "", const std::string& location = "") {
        PackageLayout layout;
        layout.IsUpdateAgent = 1;
        layout.Options = kOptAgentRunLog;
        layout.AgentRecord = "|" + (location.empty() ? Location() : location) + "|upd.info|agent.exe|" +
                             ScrambleToken(kToken) + "|0|";
        if (!publisherKey.empty()) layout.AgentRecord += PublisherKeyField(publisherKey) + "|";
        layout.LanguageTable = "\x02\x01" "English\x01s0=Sample Agent\x01\x02";
        layout.Files.push_back({"readme.txt", "", "agent package", 0, false, ""});
        WriteLauncherWithPackage(layout, product.File("agent.exe"));
        ASSERT_TRUE(WriteFileText(product.File("upd.original"),
                                  "[OriginalSetup]\r\n" + settingsLines + "VersionOriginal=1\r\nProbeSecondsInterval=0\r\nProgramName=Sample\r\n" +
                                      "[Directories]\r\nTargetDir=" + product.Path() + "\r\n" + kTexts));
    }
    // Writes the new setup and its description into `folder` (the web server's by default).
    void Publish(const Publication& p, std::string folder = "") {
        if (folder.empty()) folder = servers.WebRoot + publication;
        PackageLayout layout;
        layout.AgentRecord = "|" + Location() + "|upd.info|agent.exe|" + ScrambleToken(p.Token) + "|0|";
        const std::string instructions = "[Engine]\r\nTargetFolder=" + product.Path() +
                                         "\r\nExitCode=" + std::to_string(p.EngineExitCode) +
                                         "\r\nRemoveAtom=" + (p.EngineCompletes ? "1" : "0") + "\r\n[Files]\r\n1=v2.txt\r\n";
        layout.Files = {{"Engine.exe", EnginePath(), "", 0, true, ""},
                        {"Engine.ini", "", instructions, 0, false, ""},
                        {"v2.txt", "", "version 2", 0, false, ""}};
        if (paddingBytes > 0) layout.Files.push_back({"padding.bin", "", Incompressible(paddingBytes), 0, false, ""});
        const std::string setup = folder + "\\setup2.exe";
        WriteLauncherWithPackage(layout, setup);
        ASSERT_TRUE(WriteFileText(folder + "\\upd.info",
                                  "[NewSetup]\r\n" + p.NewSetup + "VersionNew=2\r\nStamp=7\r\nProgramName=Sample\r\nDownloadURL_UPDATE=" +
                                      (folder == servers.WebRoot + publication ? Location() : folder) +
                                      "\r\nNameOfUpdateFile=setup2.exe\r\nSizeOfUpdateFile=" +
                                      std::to_string(FileSizeByName(setup)) +
                                      "\r\nRunningProcess=<InstallDir>SampleApp.exe\r\nShutDownMethod=Using WM_CLOSE\r\n"));
    }
    // Signs files of the publication as a publisher does, with vpack.exe: NAME.sig beside NAME.
    void Sign(const std::string& privateKeyPath, const std::vector<std::string>& names, std::string folder = "") {
        if (folder.empty()) folder = servers.WebRoot + publication;
        std::string arguments = "sign --key \"" + privateKeyPath + "\"";
        for (const std::string& name : names) arguments += " \"" + folder + "\\" + name + "\"";
        const ProcessResult run = RunAndCapture(VPACK_EXE, arguments);
        ASSERT_EQ(run.ExitCode, 0u) << run.Output;
    }
    void StartApp() {
        ASSERT_TRUE(StartInOwnWineProcess(app, "", {}));
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kAppClass, nullptr) != nullptr; }));
    }
    // Starts the agent file, which starts its work copy; the copy's first tick decides.
    void StartAgent(const std::string& arguments = "") {
        const std::string registration = "/WM_MSG=" + std::to_string(reinterpret_cast<uintptr_t>(listener.Handle())) +
                                         ":" + std::to_string(listener.Message());
        ProcessResult run = RunAndCapture(product.File("agent.exe"), "/DELAY=0 " + registration + " " + arguments);
        ASSERT_EQ(run.ExitCode, 0u);
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) != nullptr; }));
    }
    void StopAgent() {
        RunAndCapture(product.File("agent.exe"), "/STOP=0");
        EXPECT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
    }
    // The user at the agent's next box: what it says, answered with the button.
    std::string Answer(const std::string& button) {
        const BoxView box = ReadBox(40000);
        if (!box.Box) return "(no box)";
        Press(box, button);
        WaitUntil([&] { return !IsWindow(box.Box); });
        return box.Caption + ": " + box.Plain;
    }
    std::string Setting(const char* section, const char* key) const {
        char text[256] = {};
        GetPrivateProfileStringA(section, key, "", text, sizeof text, product.File("upd.original").c_str());
        return text;
    }
    std::string RunLog() const { return FileText(product.File("X_agent.log")); }
    bool Logged(const std::string& line) const { return RunLog().find(line) != std::string::npos; }
    // The listener notices 40..42 received so far, as "code,value".
    std::vector<std::string> StageNotices() const {
        std::vector<std::string> notices;
        for (const auto& [code, value] : listener.Received())
            if (code >= kNoticeFetchDescription && code <= kNoticeRunSetup)
                notices.push_back(std::to_string(code) + "," + std::to_string(value));
        return notices;
    }
    bool EngineRan() const { return FileExists(product.File("engine-report.txt")); }

    // Bytes that deflate cannot shrink, to make a setup that takes a while to download.
    static std::string Incompressible(size_t count) {
        std::string bytes(count, '\0');
        uint32_t state = 12345;
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<char>(state >> 24);
        }
        return bytes;
    }

    HttpServers servers;
    std::string publisherKey;  // DER; the agent Install writes carries it when set
    size_t paddingBytes = 0;  // packed into the next setup Publish writes
    TestFolder product;
    std::string publication, app;
    DebugViewer viewer;
    Listener listener{RegisterWindowMessageA("VellumUpdateNotice")};
};

// Test mode switched on in the registry for a test folder (the date is the test's to set); the
// values are put back as they were when the test ends.
struct TestModeValues {
    explicit TestModeValues(const std::string& folder) {
        Mode.Set("1");
        Location.Set(folder);
    }
    SavedRegistryValue Mode{kTestModeSubkey, "TestMode"};
    SavedRegistryValue Date{kTestModeSubkey, "TestModeDate"};
    SavedRegistryValue Location{kTestModeSubkey, "TestModeURL"};
    static constexpr char kTestModeSubkey[] = "Software\\Brindle\\Vellum\\AutoUpdate";
};

inline const std::vector<std::string> kWholeCycle = {"40,1", "40,2", "41,1", "41,2", "42,1", "42,2"};
