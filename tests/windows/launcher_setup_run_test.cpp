// The setup run end to end on the real launcher.exe with the reference engine: extraction into
// the work folder, the engine's command line and exit code, the completion atom, the clean-up,
// and the user's part in it (the temporary-drive question, the damaged-package error).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/binary_file.h"
#include "foundation/disk_drive_win32.h"
#include "foundation/file_time_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_find_win32.h"
#include "foundation/unique_handle_win32.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "package/package_file.h"
#include "package/package_writer.h"
#include "polling.h"
#include "setup/engine_contract.h"
#include "setup/temp_space.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

constexpr char kCaption[] = "Engine Test Setup";

// Watches for the launcher's progress window while a run goes on.
class WindowWatch {
public:
    WindowWatch()
        : thread_([this] {
              while (!stop_) {
                  HWND window = FindWindowA(nullptr, kCaption);
                  if (window && IsWindowVisible(window)) seen_ = true;
                  Sleep(50);
              }
          }) {}
    ~WindowWatch() { Stop(); }
    bool SeenVisible() {
        Stop();
        return seen_;
    }

private:
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<bool> stop_{false}, seen_{false};
    std::thread thread_;
};

class SetupRunTest : public testing::Test {
protected:
    std::string Instructions(int exitCode, const std::string& extra = "") const {
        return "[Engine]\r\nTargetFolder=" + target + "\r\nExitCode=" + std::to_string(exitCode) + "\r\n" + extra +
               "[Files]\r\n1=data.txt\r\n";
    }
    PackageLayout Layout(const std::string& instructions, const std::string& runArguments = "",
                         uint8_t options = 0) const {
        PackageLayout layout;
        layout.LanguageTable = std::string("\x02\x01" "English\x01s0=") + kCaption + "\x01\x02";
        layout.AgentRecord = "|http://127.0.0.1/upd|upd.ini|agent.exe|||";
        layout.Options = options;
        PackageFileEntry engine{"Engine.exe", BuiltProgram("Engine.exe"), "", 0, true, runArguments};
        layout.Files = {engine, {"Engine.ini", "", instructions, 0, false, ""}, {"data.txt", "", "payload", 0, false, ""}};
        return layout;
    }
    std::string WriteSetup(const PackageLayout& layout, const std::string& name = "setup.exe") const {
        std::string path = folder.File(name);
        WriteLauncherWithPackage(layout, path);
        return path;
    }
    std::string Report() const { return FileText(target + "\\engine-report.txt"); }
    // A setup whose trailer claims that many bytes of the temporary drive at every cluster size.
    std::string SetupClaiming(uint32_t bytes, uint8_t options = 0) const {
        std::string setup = WriteSetup(Layout(Instructions(3), "", options));
        InputFile file(setup);
        int64_t trailerAt = PackageEnd(file) - kTrailerLength;
        uint32_t claimed[kSpaceRequiredCount];
        for (uint32_t& value : claimed) value = bytes;
        EXPECT_TRUE(PatchFile(setup, trailerAt + trailer_offset::SpaceRequired, claimed, sizeof claimed));
        return setup;
    }

    TestFolder folder;
    std::string target = folder.File("installed");
};

TEST_F(SetupRunTest, PlainRunInstallsTakesTheEnginesExitCodeAndCleansUp) {
    std::string setup = WriteSetup(Layout(Instructions(3)));
    WindowWatch watch;
    ProcessResult run = RunAndCapture(setup, "");
    EXPECT_TRUE(watch.SeenVisible()) << "the progress window was shown";

    EXPECT_EQ(run.ExitCode, 3u);
    std::string report = Report();
    std::string workFolder = ReportValue(report, "Folder");
    std::string tag = ReportValue(report, "ThreadTag");
    EXPECT_EQ(workFolder.rfind(TempFolder(true) + "SETUP_", 0), 0u) << workFolder;
    EXPECT_EQ(ReportValue(report, "CommandLine"), "\"" + workFolder + "Engine.exe\" /TH_ID=" + tag + " /OriginExe=\"" + setup + "\"");
    EXPECT_EQ(tag.substr(0, 1), "_");
    EXPECT_EQ(ReportValue(report, "AtomAtStart"), "1");
    EXPECT_EQ(ReportValue(report, "AtomRemoved"), "1");
    EXPECT_EQ(ReportValue(report, "Show"), std::to_string(SW_SHOW));
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
    EXPECT_FALSE(FolderExists(workFolder)) << "the work folder is removed";
    EXPECT_EQ(GlobalFindAtomA((kCompletionAtomPrefix + tag).c_str()), 0) << "the atom is gone";
}

// 259 is what Windows reports for a process that still runs; an engine that ends with it has
// ended all the same.
TEST_F(SetupRunTest, AnEngineEndingWith259IsSeenToHaveEnded) {
    const ProcessResult run = RunAndCapture(WriteSetup(Layout(Instructions(259))), "", 30000);
    EXPECT_EQ(run.ExitCode, 259u) << "99: the launcher was still waiting after 30 s";
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
    EXPECT_FALSE(FolderExists(ReportValue(Report(), "Folder"))) << "the work folder is removed";
}

TEST_F(SetupRunTest, CommandLineCarriesTheSwitchesAsAgreed) {
    std::string slashed = ReplaceChar(folder.File("setup.exe"), '\\', '/');
    struct Case {
        const char* Why;
        std::string RunArguments, LauncherArguments, Expected;  // after "<work folder>Engine.exe"
    } cases[] = {
        {"the launcher's switch, then the run name's", "/S", "/lang=de", " /lang=de /S /TH_ID=<tag> /OriginExe=\"<setup>\""},
        {"the launcher's own /OriginExe= is passed on alone", "", "/OriginExe=\"C:\\first.exe\"",
         " /OriginExe=\"C:\\first.exe\" /TH_ID=<tag>"},
        // The package is read from the named first volume; both span switches go, and a value
        // with "/" in it is cut at that "/".
        {"span switches removed", "", "/SpanCdLvl=3 /SpanDiskFName1=" + slashed + " /q",
         " " + slashed.substr(2) + " /q /TH_ID=<tag> /OriginExe=\"<setup>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        std::string setup = WriteSetup(Layout(Instructions(0), c.RunArguments));
        ProcessResult run = RunAndCapture(setup, c.LauncherArguments);
        EXPECT_EQ(run.ExitCode, 0u);
        std::string report = Report();
        std::string expected = ReplaceAll(ReplaceAll(c.Expected, "<tag>", ReportValue(report, "ThreadTag")), "<setup>", setup);
        EXPECT_EQ(ReportValue(report, "CommandLine"), "\"" + ReportValue(report, "Folder") + "Engine.exe\"" + expected);
        EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
        DeleteFileA((target + "\\engine-report.txt").c_str());
    }
}

TEST_F(SetupRunTest, HiddenRunShowsNoWindowAsksNothingAndHidesTheEngine) {
    struct Case {
        const char* Why;
        const char* Arguments;
        bool PackageHides;
    } cases[] = {{"the /hide switch", "/hide", false}, {"the package's hide flag", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        // The package asks to confirm the temporary drive, but a hidden run asks nothing.
        PackageLayout layout = Layout(Instructions(5), "", kOptConfirmTempDrive);
        if (c.PackageHides) layout.AgentRecord = "|http://127.0.0.1/upd|upd.ini|agent.exe||1|";
        std::string setup = WriteSetup(layout);
        WindowWatch watch;
        ProcessResult run = RunAndCapture(setup, c.Arguments);
        EXPECT_FALSE(watch.SeenVisible());
        EXPECT_EQ(run.ExitCode, 5u);
        EXPECT_EQ(ReportValue(Report(), "Show"), std::to_string(SW_HIDE));
        EXPECT_EQ(FindWindowA("VMsgBox", nullptr), nullptr);
        DeleteFileA((target + "\\engine-report.txt").c_str());
    }
}

TEST_F(SetupRunTest, ConfirmedTemporaryDriveGoesOnWithYes) {
    std::string setup = WriteSetup(Layout(Instructions(3), "", kOptConfirmTempDrive));
    BoxView question;
    ProcessResult run = RunAnsweringBox(setup, "", "&Yes", question);
    std::string drive = TempFolder(true).substr(0, 2);
    EXPECT_EQ(question.Plain.find("CONFIRM\r\n\r\nVellum will extract files to your Temp Drive (" + drive + ")\r\n"), 0u)
        << question.Plain;
    EXPECT_NE(question.Plain.find("Continue with Setup?"), std::string::npos);
    EXPECT_EQ(run.ExitCode, 3u);
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
}

// Whether the text is digits with one separator and one to three decimals, as FormatMegabytes
// writes them.
bool IsMegabyteFigure(const std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos || at == 0 || text.size() - at - 1 < 1 || text.size() - at - 1 > 3) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != at && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

// The sizes of the space question are written in the user's number format. Wine takes the user
// locale from LC_ALL of the Unix process a program starts in (it needs no locale files for
// that), so every run starts in one of its own, the English one too: the test's own locale may
// be any. Swiss German writes its fractions with a point.
TEST_F(SetupRunTest, SpaceQuestionWritesSizesInTheUsersNumberFormat) {
    const std::string setup = SetupClaiming(3407872, kOptConfirmTempDrive);  // 3.25 MB
    const std::string freeLead = "Free space available on your Temp drive is: \t  ";
    struct Case {
        const char* Locale;
        char Separator;
    } cases[] = {{"de_DE.UTF-8", ','}, {"de_CH.UTF-8", '.'}, {"en_US.UTF-8", '.'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        ASSERT_TRUE(StartInOwnWineProcess(setup, "", {std::string("LC_ALL=") + c.Locale}));
        BoxView question = ReadBox(30000);
        if (!question.Box) TerminateWindowOwners("VMsgBox");
        ASSERT_NE(question.Box, nullptr) << "no space question";
        const std::string& text = question.Plain;
        EXPECT_NE(text.find("Estimated space required on your Temp drive is: \t  3" + std::string(1, c.Separator) +
                            "25 MB\r\n"),
                  std::string::npos)
            << text;
        const size_t free = text.find(freeLead);
        ASSERT_NE(free, std::string::npos) << text;
        const size_t figure = free + freeLead.size();
        EXPECT_TRUE(IsMegabyteFigure(text.substr(figure, text.find(" MB", figure) - figure), c.Separator)) << text;
        Press(question, "&No");
        EXPECT_TRUE(WaitUntil([] { return FindWindowA(nullptr, kCaption) == nullptr; }, 20000))
            << "the launcher ends after the answer";
    }
}

// A temporary folder on the small drive D:.
class NoRoomTest : public SetupRunTest {
protected:
    void SetUp() override {
        if (GetDriveTypeA("D:\\") != DRIVE_FIXED || DiskFreeBytes("D:\\") > 64.0 * 1048576)
            GTEST_SKIP() << "no small fixed drive D: (scripts/wine-env.sh mounts one where it may)";
        ASSERT_FALSE(FolderExists("C:\\TEMP"));
        CreateDirectoryA("D:\\Temp", nullptr);
        SetTemp("D:\\Temp");
    }
    void TearDown() override {
        SetTemp(savedTemp);
        DeleteFileA("C:\\TEMP");
    }
    // C:\TEMP as a file: no probe can be written on C:, so it is no alternative.
    void BlockDriveC() {
        ASSERT_TRUE(WriteFileText("C:\\TEMP", ""));
    }
    std::string SetupClaiming100Megabytes() { return SetupClaiming(100 * 1048576); }
    void SetTemp(const std::string& folder) {
        SetEnvironmentVariableA("TEMP", folder.c_str());
        SetEnvironmentVariableA("TMP", folder.c_str());
    }
    std::string savedTemp = TempFolder(false);
};

TEST_F(NoRoomTest, RoomOnAnotherFixedDriveIsUsedWithoutAsking) {
    std::string setup = SetupClaiming100Megabytes();
    ProcessResult run = RunAndCapture(setup, "");
    EXPECT_EQ(run.ExitCode, 3u);
    std::string workFolder = ReportValue(Report(), "Folder");
    EXPECT_EQ(workFolder.rfind("C:\\TEMP_", 0), 0u) << workFolder;
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
    EXPECT_FALSE(FolderExists(workFolder)) << "the alternative work folder is removed";
    EXPECT_FALSE(FolderExists("C:\\TEMP")) << "the probe leaves nothing behind";
}

TEST_F(NoRoomTest, SpaceQuestionAnsweredNoExtractsNothing) {
    BlockDriveC();
    std::string setup = SetupClaiming100Megabytes();

    BoxView question;
    ProcessResult run = RunAnsweringBox(setup, "", "&No", question);
    std::string free = FormatMegabytes(DiskFreeBytes("D:\\Temp"));
    EXPECT_EQ(question.Plain, "CONFIRM\r\n\r\nLimited Free Space on your Temp Drive! (D:)\r\n\r\n"
                              "Estimated space required on your Temp drive is: \t  100.0 MB\r\n"
                              "Free space available on your Temp drive is: \t  " + free + " MB\r\n\r\n"
                              "Continue with Setup?\r\n\r\n");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_FALSE(FolderExists(target));
    WIN32_FIND_DATAA found;
    EXPECT_EQ(FindFirst("D:\\Temp\\SETUP_*", found), nullptr) << "nothing is left in the temporary folder";
}

TEST_F(SetupRunTest, DamagedPackageShowsBadCrcAndStartsNoEngine) {
    struct Case {
        const char* Why;
        bool ChecksumStamped;  // the damage was summed in, so only the inflating finds it
        std::string Detail;    // after the s7 text
    } cases[] = {
        {"the checksum finds it", false, ""},
        {"a compressed record does not inflate", true, "\r\n\r\ndata error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        std::string setup = WriteSetup(Layout(Instructions(3)));
        std::string bytes = FileText(setup);
        InputFile file(setup);
        PackageTrailer trailer;
        ReadTrailer(file, trailer);
        const int64_t trailerAt = PackageEnd(file) - kTrailerLength;
        const int64_t inEngine = trailer.PackageStart + 60000;  // inside the engine's deflated record
        unsigned char flipped = static_cast<unsigned char>(bytes[inEngine] ^ 0x20);
        ASSERT_TRUE(PatchFile(setup, inEngine, &flipped, 1));
        if (c.ChecksumStamped) {
            uint32_t sum = PackageChecksum(setup, kTrailerLength);
            ASSERT_TRUE(PatchFile(setup, trailerAt + trailer_offset::StoredChecksum, &sum, 4));
        }

        BoxView error;
        ProcessResult run = RunAnsweringBox(setup, "", "&OK", error);
        EXPECT_EQ(error.Caption, "Error");
        EXPECT_EQ(error.Plain, "ERROR\r\n\r\nBad CRC!\r\nThis indicates that your setup file might be corrupted..." +
                                   c.Detail + "\r\n");
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_EQ(Report(), "") << "no engine ran";
    }
}

TEST_F(SetupRunTest, NoEngineToStartEndsQuietly) {
    DebugViewer viewer;
    struct Case {
        const char* Why;
        bool RunFlag;
        std::string EngineBytes;  // empty: the built engine
    } cases[] = {
        {"no record marked as the program to start", false, ""},
        {"the marked program cannot be started", true, "not a program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        PackageLayout layout = Layout(Instructions(3));
        layout.Files[0].IsRunFile = c.RunFlag;
        if (!c.EngineBytes.empty()) {
            layout.Files[0].SourcePath.clear();
            layout.Files[0].Contents = c.EngineBytes;
        }
        viewer.Clear();
        ProcessResult run = RunAndCapture(WriteSetup(layout), "");
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_EQ(Report(), "");
        EXPECT_EQ(FindWindowA("VMsgBox", nullptr), nullptr);
        EXPECT_TRUE(viewer.WaitFor(" RunPackage completed=FALSE")) << viewer.Text();
    }
}

TEST_F(SetupRunTest, CompletionDecidesWhetherTheUpdateShortcutsGo) {
    DebugViewer viewer;
    // The settings file beside the launcher names the shortcuts; the update description asks to
    // remove the start-up one after a successful update.
    std::string startUp = folder.File("startup.lnk"), check = folder.File("check.lnk");
    struct Case {
        const char* Why;
        const char* RemoveAtom;
        bool Completed;
    } cases[] = {{"the engine completed", "1", true}, {"the engine left the atom", "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        for (const std::string& link : {startUp, check}) ASSERT_TRUE(WriteFileText(link, "shortcut")) << link;
        ASSERT_TRUE(WriteFileText(folder.File("upd.original"),
                                  "[UnInstall]\r\nStartUpLink=" + startUp + "\r\nCheckforNewUpdateLink=" + check + "\r\n"));
        ASSERT_TRUE(WriteFileText(folder.File("upd.ini"),
                                  "[NewSetup]\r\nRemoveStartUpShortcut=1\r\nRemoveCheckForNewUpdateShortcut=0\r\n"));
        viewer.Clear();

        ProcessResult run = RunAndCapture(WriteSetup(Layout(Instructions(0, std::string("RemoveAtom=") + c.RemoveAtom + "\r\n"))), "");

        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_TRUE(viewer.WaitFor(std::string(" RunPackage completed=") + (c.Completed ? "TRUE" : "FALSE")))
            << viewer.Text();
        EXPECT_EQ(FileExists(startUp), !c.Completed);
        EXPECT_TRUE(FileExists(check)) << "not asked to be removed";
        EXPECT_EQ(GlobalFindAtomA((kCompletionAtomPrefix + ReportValue(Report(), "ThreadTag")).c_str()), 0)
            << "the launcher deletes a left atom";
    }
}

TEST_F(SetupRunTest, TwoRunsWithTheSameFileTimeKeepTheirOwnWorkFolders) {
    std::string secondTarget = folder.File("installed-2");
    // The first engine copies its files only after its dialog's time, when the second run has
    // long made its work folder.
    std::string first = WriteSetup(Layout(Instructions(1, "DialogMilliseconds=8000\r\n")), "first.exe");
    PackageLayout secondLayout = Layout(Instructions(2));
    secondLayout.Files[1].Contents = ReplaceAll(secondLayout.Files[1].Contents, target, secondTarget);
    std::string second = WriteSetup(secondLayout, "second.exe");
    // Same modification time, so the same work folder name.
    {
        const UniqueHandle from(CreateFileA(first.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        const UniqueHandle to(CreateFileA(second.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME written;
        ASSERT_TRUE(GetFileTime(from.Get(), nullptr, nullptr, &written));
        ASSERT_TRUE(SetFileTime(to.Get(), nullptr, nullptr, &written));
    }

    ProcessResult firstRun, secondRun;
    std::thread firstThread([&] { firstRun = RunAndCapture(first, ""); });
    // The second starts while the first engine shows its dialog.
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(nullptr, "Sample Setup") != nullptr; }, 30000));
    secondRun = RunAndCapture(second, "");
    firstThread.join();

    EXPECT_EQ(firstRun.ExitCode, 1u);
    EXPECT_EQ(secondRun.ExitCode, 2u);
    std::string firstReport = Report(), secondReport = FileText(secondTarget + "\\engine-report.txt");
    EXPECT_EQ(ReportValue(firstReport, "Error"), "<missing Error>") << firstReport;
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
    EXPECT_EQ(FileText(secondTarget + "\\data.txt"), "payload");
    std::string firstFolder = ReportValue(firstReport, "Folder"), secondFolder = ReportValue(secondReport, "Folder");
    EXPECT_NE(firstFolder, secondFolder);
    EXPECT_EQ(secondFolder, WithoutSeparator(firstFolder) + "_2\\");
    EXPECT_FALSE(FolderExists(firstFolder));
    EXPECT_FALSE(FolderExists(secondFolder));
}

// Another process may leave a folder under the work folder's name that cannot be removed, with
// its own Engine.exe in it. Such a folder is never used: the run takes the next free name, so
// the planted engine never runs and the real one is not written beside planted files.
TEST_F(SetupRunTest, WorkFolderThatCannotBeClearedIsPassedOver) {
    std::string setup = WriteSetup(Layout(Instructions(4)));
    const std::string planted = TempFolder(true) + "SETUP_" + std::to_string(PackedFileTimeOf(setup) & 0xFFFF);
    const std::string plantedTarget = folder.File("planted-target");
    ASSERT_TRUE(CreateDirectoryA(planted.c_str(), nullptr) || FolderExists(planted));
    ASSERT_TRUE(CopyFileA(BuiltProgram("Engine.exe").c_str(), (planted + "\\Engine.exe").c_str(), FALSE));
    ASSERT_TRUE(WriteFileText(planted + "\\Engine.ini",
                              "[Engine]\r\nTargetFolder=" + plantedTarget + "\r\nExitCode=66\r\n[Files]\r\n"));
    std::string heldFolder, result;
    {
        // Held open without sharing delete or write, as by a process that planted it.
        UniqueHandle held(CreateFileA((planted + "\\Engine.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.Valid());
        ProcessResult run = RunAndCapture(setup, "", 30000);
        EXPECT_EQ(run.ExitCode, 4u);
        EXPECT_EQ(FindWindowA("VMsgBox", nullptr), nullptr);
    }
    EXPECT_EQ(ReportValue(Report(), "Folder"), planted + "_2\\");
    EXPECT_EQ(FileText(target + "\\data.txt"), "payload");
    EXPECT_FALSE(FolderExists(plantedTarget));
    EXPECT_FALSE(FolderExists(planted + "_2"));
    DeleteFolderTree(planted, true);
}

}  // namespace
