// The update agent end to end on the real launcher.exe: an installed product (the agent, its
// settings file, SampleApp running) and a publication on the loopback nginx (an update
// description and a new setup with the reference engine). The test plays the user at the
// agent's boxes, the listener program and the debug viewer.
#include "update_agent_fixture.h"

// Yes to every question: the setup is fetched, SampleApp closed, the setup run as the agent's,
// the version recorded, SampleApp started again and the agent started anew.
TEST_F(UpdateAgentTest, AConfirmedUpdateRunsFromOfferToRestart) {
    Install();
    Publish({kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\nRequestConfirmationBeforeInstall=1\r\n"
                         "RestartProcess=1\r\nInformFinish=1\r\n"});
    StartApp();
    StartAgent();
    EXPECT_EQ(Answer("&Yes"), "Confirm: CONFIRM\r\n\r\nSample 2 is out.Download it?\r\n");
    EXPECT_EQ(Answer("&Yes"), "Confirm: CONFIRM\r\n\r\nInstall Sample now?\r\n");
    EXPECT_EQ(Answer("&Yes"), "Confirm: Sample is updated.Start it again?");

    ASSERT_TRUE(WaitUntil([&] { return Logged(".. PostMessage(WM_DESTROY)"); }, 20000)) << RunLog();
    EXPECT_EQ(FileText(product.File("v2.txt")), "version 2");
    const std::string report = FileText(product.File("engine-report.txt"));
    const std::string commandLine = ReportValue(report, "CommandLine");
    EXPECT_NE(commandLine.find(" /OriginalInfoFile=\"" + product.File("upd.info") + "\""), std::string::npos) << commandLine;
    EXPECT_NE(commandLine.find(" /AutoUpdateProg"), std::string::npos) << commandLine;
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "2");
    EXPECT_EQ(Setting("OriginalSetup", "Stamp"), "7");
    EXPECT_FALSE(FileExists(product.File("setup2.exe"))) << "the fetched setup is deleted after its run";
    EXPECT_TRUE(WaitUntil([] { return FindWindowA(kAppClass, nullptr) != nullptr; })) << "SampleApp runs again";
    EXPECT_EQ(StageNotices(), kWholeCycle);
    for (const char* line : {"GetOkToPerformAU = 6 - OK", "PerformAutoUpdate() - START", "Download START: ",
                             "Shut Down Process() - START  (" , "PerformAutoUpdate() - END    Result=TRUE",
                             ".. ReStartAutoUpdateExe() - Start"})
        EXPECT_TRUE(Logged(line)) << line << "\n" << RunLog();
    EXPECT_TRUE(Logged(".. WinExec - \"" + product.File("agent.exe") + "\" /_ZZ=99 /WAIT=10 /TRANSIENT=|255|255|255|255|255|255|255|255|"));
    EXPECT_TRUE(viewer.WaitFor(" ==== PerformAutoUpdate-13 ===="));
    EXPECT_TRUE(viewer.Text().find("TRUE TRUE >" + app + "<") != std::string::npos) << viewer.Text();

    // This copy ends; the agent file, started anew, waits 10 s and starts a new copy.
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) != nullptr; }, 30000)) << "a fresh agent";
    StopAgent();
}

TEST_F(UpdateAgentTest, NoToTheOfferFetchesAndChangesNothing) {
    Install();
    Publish({kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\nRestartProcess=1\r\n"});
    StartApp();
    StartAgent();
    EXPECT_EQ(Answer("&No"), "Confirm: CONFIRM\r\n\r\nSample 2 is out.Get it?\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=FALSE"); })) << RunLog();
    EXPECT_FALSE(Logged("Download START: " + Location() + "\\setup2.exe"));
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "1");
    EXPECT_EQ(Setting("OriginalSetup", "Stamp"), "7") << "the publication counts as offered";
    EXPECT_NE(FindWindowA(kAppClass, nullptr), nullptr);
    EXPECT_EQ(StageNotices(), (std::vector<std::string>{"40,1", "40,2"}));
    StopAgent();
}

// Forced confirmations only inform; No to the install question ends the cycle after the fetch.
TEST_F(UpdateAgentTest, ForcedOfferHasNoChoiceAndNoToTheInstallKeepsTheProgram) {
    Install();
    Publish({kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\nRequestConfirmationBeforeDownloadForce=1\r\n"
                         "RequestConfirmationBeforeInstall=1\r\n"});
    StartApp();
    StartAgent();
    const BoxView offer = ReadBox(40000);
    ASSERT_NE(offer.Box, nullptr);
    EXPECT_EQ(offer.Captions, std::vector<std::string>{"&OK"});
    EXPECT_EQ(offer.Plain, "Sample 2 is out.It will be downloaded and installed.");
    Press(offer, "&OK");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(offer.Box); }));
    EXPECT_EQ(Answer("&No"), "Confirm: CONFIRM\r\n\r\nInstall Sample now?\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=FALSE"); })) << RunLog();
    EXPECT_FALSE(EngineRan());
    EXPECT_NE(FindWindowA(kAppClass, nullptr), nullptr);
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "1");
    EXPECT_EQ(StageNotices(), (std::vector<std::string>{"40,1", "40,2", "41,1", "41,2"}));
    StopAgent();
}

// A check the user asks for (/TEST=2) skips the offer and the install question; what it fetched
// is checked all the same.
TEST_F(UpdateAgentTest, RequestedChecksSkipTheQuestionsButNotTheChecks) {
    const struct {
        const char* name;
        Publication publication;
        bool removeSetup;
        const char* box;  // the one box the user sees
    } cases[] = {
        {"another product's setup", {"OTHER-PRODUCT", 0, true, ""}, false, "Error: ERROR\r\n\r\nBad Secret Token!\r\n"},
        // A file the size query cannot find reads as -1 bytes, which an announced 50 bytes fits.
        {"setup missing on the server",
         {kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\nSizeOfUpdateFile=50\r\n"}, true, nullptr},
        {"a failed setup run keeps the version", {kToken, 3, false, ""}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install("ProbeSecondsInterval=-1\r\n");
        Publish(c.publication);
        if (c.removeSetup) DeleteFileA((servers.WebRoot + publication + "\\setup2.exe").c_str());
        DeleteFileA(product.File("X_agent.log").c_str());
        StartAgent("/TEST=2");
        // The user who asked is asked first whether to go online.
        EXPECT_EQ(Answer("&Yes"), "Confirm: Look for a new Sampleon the Internet?");
        if (c.removeSetup) {
            EXPECT_EQ(Answer("&OK"), "Attention: ATTENTION\r\n\r\n" + Location() + "/setup2.exe\r\n\r\nUnable to Download File!\r\n");
        } else if (c.box) {
            EXPECT_EQ(Answer("&OK"), c.box);
        }
        ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=FALSE"); })) << RunLog();
        EXPECT_FALSE(FileExists(product.File("setup2.exe"))) << "nothing fetched is kept";
        EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "1");
        const bool engineRuns = c.publication.EngineExitCode != 0;
        EXPECT_EQ(EngineRan(), engineRuns) << "the engine runs only from a checked setup";
        DeleteFileA(product.File("engine-report.txt").c_str());
        DeleteFileA(product.File("v2.txt").c_str());
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000))
            << "a copy started for the check ends by itself";
    }
}

// The product's program is started after the update only when the cycle ended it.
TEST_F(UpdateAgentTest, RestartOnlyForAProgramThatWasRunning) {
    Install();
    Publish({kToken, 0, true, "RestartProcess=1\r\n"});
    StartAgent();
    ASSERT_TRUE(WaitUntil([&] { return Logged(".. ReStartAutoUpdateExe() - End"); }, 40000)) << RunLog();
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "2");
    EXPECT_TRUE(viewer.WaitFor("FALSE TRUE >" + app + "<"));
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
    EXPECT_EQ(FindWindowA(kAppClass, nullptr), nullptr) << "SampleApp was not running, so it is not started";
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) != nullptr; }, 30000)) << "a fresh agent";
    StopAgent();
}

// Interval -1 never probes by itself; request 31 forces a probe at the next tick, request 32
// only fetches the description; a tick while a box is open does nothing.
TEST_F(UpdateAgentTest, RequestsSteerTheProbes) {
    Install("ProbeSecondsInterval=-1\r\n");
    Publish({kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\n"});
    StartAgent();
    HWND copy = FindWindowA(kCopyClass, nullptr);
    ASSERT_TRUE(viewer.WaitFor(" AutoUpdateTimerCount=3")) << viewer.Text();
    // The decision is written after the tick's count, so the third may still be on its way.
    EXPECT_TRUE(WaitUntil([&] { return viewer.Count(" ShotTimeStatus=0") >= 3; }, 5000))
        << "decided at every tick\n" << viewer.Text();
    EXPECT_EQ(viewer.Count(" ShotTimeStatus="), viewer.Count(" ShotTimeStatus=0")) << "never to probe";
    EXPECT_EQ(viewer.Count(" Fire  "), 0);

    SendMessageA(copy, wm_AgentMsg, kJustDownloadInfoFile, 0);
    ASSERT_TRUE(viewer.WaitFor("-------------- JustDownloadInfoFile ---------------"));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(product.File("upd.info")); }));
    EXPECT_EQ(Setting("OriginalSetup", "ProbeSecondsLast"), "") << "fetching alone records no probe";
    EXPECT_EQ(viewer.Count(" Fire  "), 0);

    SendMessageA(copy, wm_AgentMsg, kPerformUpdateCycle, 1);
    const BoxView offer = ReadBox(30000);
    ASSERT_NE(offer.Box, nullptr) << "a forced probe without the user's request keeps the offer";
    EXPECT_EQ(viewer.Count(" Fire  "), 1);
    const int ticks = viewer.Count(" AutoUpdateTimerCount=");
    Sleep(3000);
    EXPECT_EQ(viewer.Count(" AutoUpdateTimerCount="), ticks) << "no tick runs while the probe waits for the user";
    Press(offer, "&No");
    ASSERT_TRUE(viewer.WaitFor(" AutoUpdateTimerCount=" , 5000));
    EXPECT_TRUE(WaitUntil([&] { return viewer.Count(" AutoUpdateTimerCount=") > ticks; }));
    EXPECT_NE(Setting("OriginalSetup", "ProbeSecondsLast"), "");
    EXPECT_EQ(StageNotices(), (std::vector<std::string>{"40,1", "40,2", "40,1", "40,2"}));
    StopAgent();
}

// Test mode from the registry: today, every fetch comes from the test folder and the question
// says so; with yesterday's date the publisher's server is asked.
TEST_F(UpdateAgentTest, TestModeFetchesFromTheTestFolderOnItsDayOnly) {
    TestFolder testFolder;
    TestModeValues testMode(testFolder.Path());
    const std::string accessLog = servers.Folder + "\\nginx-access.log";
    const struct {
        int64_t dayOffset;
        bool on;
    } cases[] = {{0, true}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on ? "today" : "yesterday");
        testMode.Date.Set(DateText(LocalTimeNow() + c.dayOffset * kSecondsPerDay));
        Install("ProbeSecondsInterval=-1\r\n");
        Publish({kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\n"});
        Publish({kToken, 0, true, "RequestConfirmationBeforeDownload=1\r\n"}, testFolder.Path());
        const size_t served = FileText(accessLog).size();
        // Ask before every probe (override 0), and probe now.
        StartAgent("/TRANSIENT=|1| /TEST=1");
        const std::string note = c.on ? "\tPLEASE NOTE - You are now running in Test Mode!" : "";
        EXPECT_EQ(Answer("&Yes"), "Confirm: Look for a new Sample" + std::string(c.on ? "?\r\n\r\n" : "on the Internet?") + note);
        EXPECT_EQ(Answer("&No"), "Confirm: CONFIRM\r\n\r\nSample 2 is out.Get it?\r\n");
        ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=FALSE"); })) << RunLog();
        const std::string source = (c.on ? testFolder.Path() : Location()) + "\\upd.info";
        EXPECT_TRUE(Logged("TestMode=" + std::string(c.on ? "TRUE" : "FALSE")));
        EXPECT_TRUE(Logged("Download START: " + source)) << RunLog();
        EXPECT_EQ(FileText(accessLog).size() > served, !c.on) << "the web server is asked only outside test mode";
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000)) << RunLog();
        DeleteFileA(product.File("X_agent.log").c_str());
    }
}

// Closing the agent's window during the download aborts it: the user is told, nothing is kept.
TEST_F(UpdateAgentTest, ClosingTheWindowAbortsTheDownload) {
    Install();
    // A megabyte from the slow location (256 KB/s): the download takes about four seconds.
    paddingBytes = 1 << 20;
    Publish({kToken, 0, true,
             "DownloadURL_UPDATE=" + servers.WebUrl("slow/" + publication) + "\r\nRequestConfirmationBeforeDownload=1\r\n"});
    StartAgent();
    EXPECT_EQ(Answer("&Yes"), "Confirm: CONFIRM\r\n\r\nSample 2 is out.Get it?\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Logged("Download START: " + servers.WebUrl("slow/" + publication)); })) << RunLog();
    // The agent writes the line just before it shows its window.
    HWND copy = FindWindowA(kCopyClass, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(copy) != FALSE; }, 5000)) << "the download shows its window";
    // The transfer starts half a second after the log line; a close before that is forgotten.
    Sleep(2000);
    PostMessageA(copy, WM_CLOSE, 0, 0);
    EXPECT_EQ(Answer("&OK"), "Attention: ATTENTION\r\n\r\nFile Download Aborted!\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=FALSE"); })) << RunLog();
    EXPECT_FALSE(FileExists(product.File("setup2.exe")));
    EXPECT_FALSE(EngineRan());
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "1");
    EXPECT_NE(FindWindowA(kCopyClass, nullptr), nullptr) << "the first close only aborts";
    StopAgent();
}

// In test mode the agent probes every 5 s whatever its interval says, and a check the user asks
// for that finds nothing says so (never a network error: only the folder counts).
TEST_F(UpdateAgentTest, TestModeProbesEveryFiveSecondsAndReportsNothingNew) {
    TestFolder testFolder;
    TestModeValues testMode(testFolder.Path());
    testMode.Date.Set(DateText(LocalTimeNow()));
    // A day's interval, the last probe just now, and nothing newer than the installed version.
    Install("ProbeSecondsInterval=86400\r\nProbeSecondsLast=" + std::to_string(LocalTimeNow()) + "\r\n");
    ASSERT_TRUE(WriteFileText(testFolder.File("upd.info"), "[NewSetup]\r\nVersionNew=1\r\nStamp=7\r\n"));
    StartAgent();
    ASSERT_TRUE(WaitUntil([&] { return viewer.Count(" Fire  ") >= 2; }, 20000)) << viewer.Text();
    EXPECT_TRUE(Logged("Download START: " + testFolder.File("upd.info")));
    EXPECT_TRUE(Logged("GetOkToPerformAU = 3 - New version is not higher then old version"));

    ASSERT_EQ(RunAndCapture(product.File("agent.exe"), "/TEST=2").ExitCode, 0u);
    EXPECT_EQ(Answer("&Yes"), "Confirm: Look for a new Sample?\r\n\r\n\tPLEASE NOTE - You are now running in Test Mode!");
    EXPECT_EQ(Answer("&OK"), "Attention: No new version.");
    StopAgent();
}

// An information publication reached through a real probe: the information file fetched from
// nginx and checked, its message shown (or its link opened), the version recorded as seen.
TEST_F(UpdateAgentTest, InformationPublicationsAreShownOnlyFromThisProduct) {
    LinkRecorder browser;
    const std::string token = ScrambleToken(kToken);
    const struct {
        const char* name;
        std::string file;
        bool dialog;      // the dialog shows the body
        bool linkOpened;  // without a dialog
        const char* box;  // the identity box instead
    } cases[] = {
        {"the Hello file", "x|" + token + "|a|b|Hello", true, false, nullptr},
        {"scrambled", ScrambleText("x|" + token + "|a|b|Hello", true, false), true, false, nullptr},
        {"empty body, link opened", "x|" + token + "|a|b|", false, true, nullptr},
        {"another product", "x|" + ScrambleToken("OTHER") + "|a|b|Hello", false, false,
         "Error: ERROR\r\n\r\nBad Secret Token!\r\n"},
        {"no separators", "Hello", false, false, "Error: ERROR\r\n\r\nBad Secret Token!\r\n"},
    };
    size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install("ProbeSecondsInterval=-1\r\n");
        const std::string folder = servers.WebRoot + publication;
        ASSERT_TRUE(WriteFileText(folder + "\\info.txt", c.file));
        ASSERT_TRUE(WriteFileText(folder + "\\upd.info",
                                  "[NewSetup]\r\nVersionNew=2\r\nStamp=7\r\nDownloadURL_UPDATE=" + Location() +
                                      "\r\n[General]\r\nAutoInform=1\r\n[AutoInform]\r\nNameOfInformFile=info.txt\r\n"
                                      "SizeOfInformFile=" + std::to_string(c.file.size()) +
                                      "\r\nDownloadURL_INFORM=http://127.0.0.1/download/v2\r\n"));
        DeleteFileA(product.File("X_agent.log").c_str());
        StartAgent("/TEST=1");
        if (c.dialog) {
            HWND dialog = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowA("VRichEditBox", nullptr)) != nullptr; }, 30000));
            EXPECT_EQ(WindowText(dialog), "New Version");
            HWND text = GetWindow(dialog, GW_CHILD), button = FindWindowExA(dialog, nullptr, "Button", nullptr);
            EXPECT_EQ(WindowText(text), "Hello");
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(WindowText(button), "Download");
            PostMessageA(button, BM_CLICK, 0, 0);
        } else if (c.box) {
            EXPECT_EQ(Answer("&OK"), c.box);
        }
        ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoInform() - END "); }, 30000)) << RunLog();
        const bool shown = c.dialog || c.linkOpened;
        EXPECT_TRUE(Logged(std::string("PerformAutoInform() - END ") + (shown ? "TRUE" : "FALSE")));
        EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), shown ? "2" : "1");
        EXPECT_EQ(Setting("OriginalSetup", "Stamp"), "7") << "the publication passed its checks";
        EXPECT_EQ(FileExists(product.File("info.txt")), shown) << "another product's file is deleted";
        if (shown) {
            ASSERT_TRUE(browser.WaitForCount(++opened));
            EXPECT_EQ(browser.Opened().back(), "http://127.0.0.1/download/v2");
        }
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
        DeleteFileA(product.File("info.txt").c_str());
    }
    EXPECT_EQ(browser.Opened().size(), opened) << "nothing else was opened";
}
