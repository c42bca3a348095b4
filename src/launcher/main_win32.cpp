// The launcher's run: start banners, the own package, the run mode, end banners.
#include "launcher/main_win32.h"

#include <windows.h>

#include "foundation/command_line_win32.h"
#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_info_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_module_win32.h"
#include "foundation/version_info_win32.h"
#include "lang/language_ids.h"
#include "lang/language_table.h"
#include "launcher/launcher_state_win32.h"
#include "launcher/run_modes_win32.h"
#include "package/package_description.h"

namespace {

// Libraries the launcher and its boxes rely on, loaded up front without error boxes and kept
// for the whole run.
class PreloadedLibraries {
public:
    PreloadedLibraries() {
        const char* const names[] = {"shell32.dll", "USP10.dll", "MSLS31.dll", "RICHED32.DLL"};
        for (int i = 0; i < 4; ++i) {
            UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
            modules_[i] = UniqueModule(names[i]);
            SetErrorMode(previous);
        }
    }

private:
    UniqueModule modules_[4];
};

PreloadedLibraries preloaded;

void OpenOwnPackage(LauncherState& launcher) {
    launcher.OwnPath = OwnExePath();
    launcher.OwnName = FileNameOf(launcher.OwnPath);
    launcher.OwnFolder = FolderOf(launcher.OwnPath);
    launcher.OwnPackage = TGFileInfo::Create(launcher.OwnPath);
    RunModeInput& input = launcher.ModeInput;
    input.AgentFlag = launcher.OwnPackage.IsUpdateAgent();
    input.CopyToTempFirst = launcher.OwnPackage.CopyToTempFirst();
    input.OwnName = launcher.OwnName;
    input.AgentFileName = launcher.OwnPackage.AgentFileName();
    input.SpanLevel = GetSwitchInt("/SpanCdLvl=", 1);
    launcher.Mode = DecideRunMode(input);
}

}  // namespace

// The launcher is compiled as one unit told that it is the whole program: what is called from
// outside it must say so: the process start calls RunLauncher, and the library failure handlers
// write their line with DebugWrite; both are compiled apart.
#define CALLED_FROM_OUTSIDE_THE_UNIT __attribute__((externally_visible))
int RunLauncher() CALLED_FROM_OUTSIDE_THE_UNIT;
void DebugWrite(const std::string& text) CALLED_FROM_OUTSIDE_THE_UNIT;

int RunLauncher() {
    LauncherState& launcher = Launcher();
    const std::string commandLine = RawCommandLine();
    TraceLine(" ==== STUB START ====> " + commandLine + "<");

    // The user's language and number format hold for the whole run.
    SetUserPrimaryLanguageId(PrimaryLanguageIdOf(GetThreadLocale()));
    SetDecimalSeparator(UserDecimalSeparator());
    OpenOwnPackage(launcher);
    for (const std::string& line : DescribePackage(launcher.OwnPackage)) TraceLine(" " + line);
    SetRunLogSwitch(launcher.AgentFlag() && launcher.OwnPackage.AgentRunLog());
    if (launcher.Mode == RunMode::XCopy) SetLogIndent(" X ");
    LogLine("");
    LogLine("");
    LogLine("=== START === " + launcher.OwnPath);
    LogLine("CommandLine=" + commandLine);
    // Reading the version resource loads version.dll: only worth it when the line is written.
    if (RunLogSwitch()) LogLine("Agent Version=" + GetExeVersion("", 1, 4));
    TraceLine(" ==== ThisIs_AutoUpdateProg=" + BoolText(launcher.AgentFlag()));

    DoRunStubWin();

    launcher.OwnPackage = TGFileInfo();
    TraceLine(" ==== STUB END ====> " + commandLine + "<");
    DebugWrite("");
    LogLine("=== EXIT === " + launcher.OwnPath);
    LogLine("");
    return static_cast<int>(launcher.ExitCode);
}
