// Volume sets end to end on the real launcher.exe: each missing disk is asked for in the
// package's words until it is there, the program holds AutoPlay off once disks change, the bar
// steps once per volume, ForcePrompt asks for every disk, a declined disk ends the setup without
// another word, and a launcher on a CD drive relaunches from the work folder, ejects the disk and
// reads the other volumes from that drive.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "foundation/binary_file.h"
#include "foundation/file_time_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/unique_reg_key_win32.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "package/extract_package.h"
#include "package/package_file.h"
#include "package/package_writer.h"
#include "package/volume_writer.h"
#include "package/work_folder.h"
#include "polling.h"
#include "saved_registry_value.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

constexpr char kCaption[] = "Volume Test Setup";
// One language, so it is the one taken; its disk request and buttons differ from the defaults.
const std::string kLanguages = std::string("\x02\x01") + "Deutsch\x01s0=" + kCaption +
                               "\x01s8=Bitte <B>Disk <DISK_NUM></B> einlegen und OK waehlen\x01" +
                               "Attention=Diskwechsel\x01" +
                               "BtnText=|&OK|&Abbrechen|&Ja|&Nein|&Abbruch|&Wiederholen|&Ignorieren|\x01\x02";

// The launcher's answer to the shell's AutoPlay query, sent to one of its windows.
LRESULT AutoPlayAnswer(HWND window) {
    static const UINT message = RegisterWindowMessageA("QueryCancelAutoPlay");
    DWORD_PTR answer = 0xBAD;
    if (!SendMessageTimeoutA(window, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -1;
    return static_cast<LRESULT>(answer);
}

// Where the main bar of the launcher's window stands (the wide one of its two bars).
LRESULT MainBarPosition(HWND window) {
    for (HWND bar = FindWindowExA(window, nullptr, PROGRESS_CLASSA, nullptr); bar;
         bar = FindWindowExA(window, bar, PROGRESS_CLASSA, nullptr)) {
        RECT rect{};
        GetWindowRect(bar, &rect);
        if (rect.right - rect.left > 100) return SendMessageA(bar, PBM_GETPOS, 0, 0);
    }
    return -1;
}

// The disk request as the user reads it: the package's caption and text (its mark-up taken as
// such) and its OK and Cancel.
void ExpectDiskRequest(const BoxView& view, int disk) {
    ASSERT_NE(view.Box, nullptr);
    EXPECT_EQ(view.Caption, "Diskwechsel");
    EXPECT_EQ(view.Plain, "Diskwechsel\r\n\r\nBitte Disk " + std::to_string(disk) + " einlegen und OK waehlen\r\n");
    EXPECT_EQ(view.Captions, (std::vector<std::string>{"&OK", "&Abbrechen"}));
}

// Three volumes of a setup whose engine installs data.txt. Volume 1 holds the launcher and the
// first 100,000 bytes of Engine.exe; every volume may be as large as the first, so volume 2
// holds the rest of Engine.exe and the start of big.bin (one volume's size), volume 3 the rest
// of big.bin, the engine's instructions and data.txt. The volumes after the first wait in a
// staging folder until the test "inserts" them.
class LauncherVolumesTest : public testing::Test {
protected:
    void WriteSet(const std::string& firstVolume, uint8_t options) {
        first = firstVolume;
        PackageLayout layout;
        ASSERT_TRUE(ReadWholeFile(LauncherPath(), layout.Stub));
        layout.LanguageTable = kLanguages;
        layout.AgentRecord = "|http://127.0.0.1/upd|upd.ini|agent.exe|||";
        layout.Options = options;
        layout.CompressionLevel = 0;  // stored, so the cuts fall where the sizes say
        const int64_t volumeSize = static_cast<int64_t>(PackageHeadSize(layout)) + kTrailerLength + 4 + 100000;
        const std::string instructions =
            "[Engine]\r\nTargetFolder=" + target + "\r\nExitCode=7\r\n[Files]\r\n1=data.txt\r\n";
        layout.Files = {{"Engine.exe", EnginePath(), "", 0, true, ""},
                        {"big.bin", "", std::string(static_cast<size_t>(volumeSize), 'v'), 0, false, ""},
                        {"Engine.ini", "", instructions, 0, false, ""},
                        {"data.txt", "", "payload", 0, false, ""}};
        stagedFirst = staging.File(FileNameOf(first));
        VolumeSetResult set = WriteVolumeSet(layout, stagedFirst, volumeSize);
        ASSERT_EQ(set.Error, "");
        ASSERT_EQ(set.Paths.size(), 3u);
        ASSERT_TRUE(MoveFileA(stagedFirst.c_str(), first.c_str())) << first;
    }
    void Insert(int volume) const {
        ASSERT_TRUE(CopyFileA(VolumePath(stagedFirst, volume).c_str(), VolumePath(first, volume).c_str(), FALSE));
    }
    // The work folder a launcher run from that file makes first.
    static std::string WorkFolderOf(const std::string& launcher) {
        return WorkFolderName(TempFolder(true), PackedFileTimeOf(launcher));
    }
    std::string Installed() const { return FileText(target + "\\data.txt"); }

    TestFolder staging, installation;
    std::string target = installation.File("installed");
    std::string first, stagedFirst;
};

TEST_F(LauncherVolumesTest, EachMissingDiskIsAskedForUntilItIsThereWithAutoPlayHeldOff) {
    TestFolder disk;
    const std::string setup = disk.File("setup.exe");
    WriteSet(setup, kOptConfirmTempDrive);
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    ProcessResult run;
    const int boxes = PlayBoxes([&] { run = RunAndCapture(setup, ""); }, [&](int index, const BoxView& view) {
        const HWND window = FindWindowA(nullptr, kCaption);
        ASSERT_NE(window, nullptr);
        if (index == 0) {
            // The temporary-drive question comes before any disk is asked for: AutoPlay is
            // left to the shell then.
            EXPECT_EQ(view.Caption, "Confirm");
            EXPECT_EQ(AutoPlayAnswer(window), 0);
            EXPECT_EQ(AutoPlayAnswer(view.Box), 0);
            Press(view, "&Ja");
            return;
        }
        // Disk 2 is asked for twice (the first OK comes before it is in), then disk 3.
        const int disk = index < 3 ? 2 : 3;
        ExpectDiskRequest(view, disk);
        EXPECT_EQ(AutoPlayAnswer(window), 1) << "the main window cancels AutoPlay";
        EXPECT_EQ(AutoPlayAnswer(view.Box), 1) << "so does the request, the window the shell asks first";
        // A step for each file begun (Engine.exe on volume 1, big.bin on volume 2) and one per
        // volume change; asking again does not step.
        EXPECT_EQ(MainBarPosition(window), disk == 2 ? 1 : 3);
        if (index >= 2) Insert(disk);
        Press(view, "&OK");
    });
    EXPECT_EQ(boxes, 4);
    EXPECT_EQ(run.ExitCode, 7u);
    EXPECT_EQ(Installed(), "payload");
    const std::string report = FileText(target + "\\engine-report.txt");
    EXPECT_EQ(ReportValue(report, "AtomRemoved"), "1");
    EXPECT_EQ(viewer.Count("EjectCD-"), 0) << "no device is opened: the disk's drive is no CD drive";
    EXPECT_FALSE(FolderExists(ReportValue(report, "Folder"))) << "the work folder is removed";
}

TEST_F(LauncherVolumesTest, DeclinedDiskEndsTheSetupWithoutAnotherMessageOrTheEngine) {
    TestFolder disk;
    const std::string setup = disk.File("setup.exe");
    WriteSet(setup, 0);
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    ProcessResult run;
    const int boxes = PlayBoxes([&] { run = RunAndCapture(setup, ""); }, [&](int, const BoxView& view) {
        ExpectDiskRequest(view, 2);
        Press(view, "&Abbrechen");
    });
    EXPECT_EQ(boxes, 1) << "nothing is said after the user declined";
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_TRUE(viewer.WaitFor(" ==== STUB END ====> "));
    EXPECT_EQ(viewer.Count("WinExec(Engine.exe)"), 0) << viewer.Text();
    EXPECT_FALSE(FolderExists(target)) << "the engine did not run";
    EXPECT_FALSE(FolderExists(WorkFolderOf(setup))) << "what volume 1 gave is removed with the work folder";
}

// ForcePrompt, a string value: "1" asks for every further disk even when it is there already.
TEST_F(LauncherVolumesTest, ForcePromptAsksForEveryDiskEvenWhenItIsThere) {
    TestFolder disk;
    const std::string setup = disk.File("setup.exe");
    WriteSet(setup, 0);
    Insert(2);
    Insert(3);
    SavedRegistryValue forcePrompt("Software\\Brindle\\Vellum\\SpanDisk", "ForcePrompt");
    struct Case {
        const char* Value;  // null: no value
        int Requests;
    } cases[] = {{nullptr, 0}, {"0", 0}, {"1", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "no value");
        if (c.Value) forcePrompt.Set(c.Value);
        else forcePrompt.Remove();
        ProcessResult run;
        const int boxes = PlayBoxes([&] { run = RunAndCapture(setup, ""); }, [&](int index, const BoxView& view) {
            ExpectDiskRequest(view, index + 2);
            Press(view, "&OK");
        });
        EXPECT_EQ(boxes, c.Requests);
        EXPECT_EQ(run.ExitCode, 7u);
        EXPECT_EQ(Installed(), "payload");
        DeleteFolderTree(target, true);  // nothing of this case is taken for the next one
    }
}

// E: is a CD drive of Wine's (scripts/wine-env.sh makes it): a launcher there copies itself into
// the work folder and the copy reads the volumes from E:, ejecting the disk before it asks for
// the next one. Wine refuses the eject, and the drive stays readable.
TEST_F(LauncherVolumesTest, LauncherOnACdRelaunchesFromTheWorkFolderAndReadsTheDisksFromItsDrive) {
    if (GetDriveTypeA("E:\\") != DRIVE_CDROM) GTEST_SKIP() << "no CD drive E: (scripts/wine-env.sh makes one)";
    struct Case {
        const char* Why;
        bool SeparateFirstVolume;  // volume 1 is setup.exe.001, beside a launcher with another package
    } cases[] = {{"volume 1 beside the launcher", true}, {"the launcher is volume 1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        TestFolder disk("E:\\");
        ASSERT_TRUE(FolderExists(disk.Path()));
        const std::string setup = disk.File("setup.exe");
        WriteSet(c.SeparateFirstVolume ? setup + ".001" : setup, kOptCopyToTempFirst);
        if (c.SeparateFirstVolume) {
            // A launcher that carries another package: only read from setup.exe.001 does the engine run.
            PackageLayout launcherOnly;
            launcherOnly.LanguageTable = kLanguages;
            launcherOnly.Options = kOptCopyToTempFirst;
            launcherOnly.Files = {{"readme.txt", "", "not the setup", 0, false, ""}};
            WriteLauncherWithPackage(launcherOnly, setup);
        }
        DebugViewer viewer;
        ASSERT_TRUE(viewer.Running());
        // The copy's start and end lines name it with the switches of the relaunch; its end line
        // is followed by an empty one.
        const std::string copyName = "\\Y_setup.exe";
        const std::string copyLine = copyName + "\" /SpanCdLvl=2 /SpanDiskFName1=\"" + first + "\" /OriginExe=\"" +
                                     setup + "\"<\r\n";
        ProcessResult run;
        const int boxes = PlayBoxes(
            [&] {
                run = RunAndCapture(setup, "");
                EXPECT_TRUE(viewer.WaitFor(copyLine + "\r\n", 60000)) << "the copy ended\n" << viewer.Text();
            },
            [&](int index, const BoxView& view) {
                ExpectDiskRequest(view, index + 2);
                Insert(index + 2);
                Press(view, "&OK");
            });
        EXPECT_EQ(run.ExitCode, 0u) << "the launcher the user started ends after the relaunch";
        EXPECT_EQ(boxes, 2);
        // The eject goes to the drive of the next volume, once for each disk asked for.
        EXPECT_EQ(viewer.Count("EjectCD-2: \\\\.\\E: "), 2) << viewer.Text();
        const std::string report = FileText(target + "\\engine-report.txt");
        EXPECT_EQ(ReportValue(report, "CommandLine"), "\"" + ReportValue(report, "Folder") + "Engine.exe\" /OriginExe=\"" +
                                                          setup + "\" /TH_ID=" + ReportValue(report, "ThreadTag"))
            << "the span switches stay with the launcher";
        EXPECT_EQ(Installed(), "payload");

        // The copy and the folder it ran from go once it has ended.
        const std::string text = viewer.Text();
        const size_t copyEnd = text.find(copyLine);
        ASSERT_NE(copyEnd, std::string::npos);
        const size_t copyStart = text.rfind('"', copyEnd) + 1;
        const std::string copy = text.substr(copyStart, copyEnd + copyName.size() - copyStart);
        EXPECT_TRUE(WaitUntil([&] { return !FileExists(copy) && !FolderExists(FolderOf(copy)); }, 20000)) << copy;
        EXPECT_FALSE(FolderExists(ReportValue(report, "Folder"))) << "the copy's work folder is removed";
        EXPECT_TRUE(FileExists(setup)) << "nothing on the disk is touched";
        DeleteFolderTree(target, true);  // nothing of this case is taken for the next one
    }
}

}  // namespace
