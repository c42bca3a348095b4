/*
 * Runs one setup from a package. RunPackage picks a work folder with enough space and extracts the
 * package through the launcher's extract host. When the file to run was written whole and the
 * checksum passed, RunEngine starts that program, waits for its process and its dialog window to
 * end, and learns from a global atom whether it completed. Shortcuts named in the agent settings
 * are removed only after a completed run. StartSetup picks the package path and foreground mode,
 * then removes the work folder and ends the loop.
 */
#include "launcher/setup_run_win32.h"

#include <exception>

#include "foundation/command_line_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/process_analysis_win32.h"
#include "foundation/registry_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_atom_win32.h"
#include "foundation/unique_handle_win32.h"
#include "launcher/engine_command.h"
#include "launcher/engine_contract.h"
#include "launcher/launcher_extract_host_win32.h"
#include "launcher/launcher_state_win32.h"
#include "launcher/main_window_win32.h"
#include "launcher/progress_window_win32.h"
#include "launcher/temp_drive_win32.h"
#include "package/extract_package.h"
#include "package/work_folder_win32.h"
#include "ui/rich_message_box_win32.h"
#include "update/agent_settings.h"
#include "update/ini_store_win32.h"

namespace {

constexpr DWORD kStillActive = 259;
constexpr char kSpanDiskKey[] = "HKEY_CURRENT_USER\\Software\\Brindle\\Vellum\\SpanDisk";

void Wait(int milliseconds) {
    YieldX(0, milliseconds);
}

bool ForcePrompt() {
    // Only a registry value of exactly "1" forces the disk prompt for every later volume, even
    // when its file is already present; a missing value reads as "0".
    return ReadRegistryString(kSpanDiskKey, "ForcePrompt", "0") == "1";
}

void RemoveShortcut(bool wanted, const std::string& link) {
    // The link must be wanted, named and present; a link already gone is not an error.
    if (wanted && !link.empty() && FileExists(link)) DeleteFileA(link.c_str());
}

// Starts the engine, waits for it and its dialog; true when it removed the completion atom.
bool RunEngine(const std::string& runName, const std::string& arguments, const std::string& workFolder,
               bool foreground) {
    LauncherState& launcher = Launcher();
    // The thread id gives a tag that the engine's command line, the completion atom and the
    // dialog's window class share, so each run finds its own atom and dialog.
    std::string tag = "_" + IntText(GetCurrentThreadId());
    std::string line = EngineCommandLine({runName, arguments, workFolder, tag, launcher.OwnPath, launcher.AgentFlag()});
    // The engine may rewrite the settings file, so the shortcuts are read before it starts.
    WinIniStore store;
    AgentSettings settings(store, AgentFilesFor(launcher.OwnFolder, launcher.OwnPackage));
    std::string startUpLink = settings.StartUpLink();
    std::string checkLink = settings.CheckforNewUpdateLink();
    TraceLine(" ==== WinExec(Engine.exe) >>" + line + "<<");

    // Present until the engine deletes it on completion; deleted here on every other path.
    UniqueGlobalAtom completionAtom(kCompletionAtomPrefix + tag);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = foreground ? SW_SHOW : SW_HIDE;
    PROCESS_INFORMATION info{};
    // line.data() is passed because CreateProcessA may write into its command-line buffer.
    bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    // From here on the handles are owned. After a failed start both are null, and the exit wait
    // ends after its first pause because GetExitCodeProcess fails.
    UniqueHandle process(started ? info.hProcess : nullptr);
    UniqueHandle thread(started ? info.hThread : nullptr);
    // The launcher's window stays hidden while the engine runs.
    ShowWindow(launcher.MainWindow, SW_HIDE);
    Wait(1000);
    WaitForEngineExit(process.Get());
    DWORD code = 0;
    // The engine's exit code becomes the launcher's; a failed start or a failed query gives 0.
    launcher.ExitCode = started && GetExitCodeProcess(process.Get(), &code) ? code : 0;
    // The engine's dialog, whose class is the prefix plus the tag, may outlive its process, so the
    // launcher waits for the window too.
    WaitWhileWindowExists(kEngineDialogClassPrefix + tag, "");
    Wait(1000);

    // Example: the engine deleted the atom, so Present() is false and completed is true. An engine
    // that crashed or never started leaves the atom in place, and Reset removes it here.
    bool completed = !completionAtom.Present();
    completionAtom.Reset();
    if (completed) {
        RemoveShortcut(settings.RemoveStartUpShortcut(), startUpLink);
        RemoveShortcut(settings.RemoveCheckForNewUpdateShortcut(), checkLink);
    }
    return completed;
}

}  // namespace

void WaitForEngineExit(HANDLE process) {
    // Polls the exit code every 500 ms through Wait. It returns once the code differs from
    // kStillActive or the query fails, as it does for a null handle.
    DWORD code = 0;
    do {
        Wait(500);
    } while (GetExitCodeProcess(process, &code) && code == kStillActive);
}

bool RunPackage(std::string workFolder, const std::string& packagePath, const std::string& agentFileName,
                const std::string& arguments, bool foreground) {
    LauncherState& launcher = Launcher();
    // The package comes from the path given, which is the launcher itself or the first volume
    // named by /SpanDiskFName1=.
    TGFileInfo package = TGFileInfo::Create(packagePath);
    bool result = false;
    const int charset = package.GetLanguageCharset();
    if (package.ShowActivityBar()) ShowWindow(LauncherControls().ActivityBar, SW_SHOW);
    SetStatusText(package.LanguageTextOrDefault("s1"), package.GetLanguageFontName(), charset,
                  package.GetLanguageFontSize());
    // A folder on another temp drive is tried only when space is short and such a drive exists; an
    // empty answer keeps the first folder.
    if (!TempSpaceSufficient(workFolder, package) && FindAlternativeTemp()) {
        std::string alternative = AlternativeWorkFolder(AlternativeTempRoot());
        if (!alternative.empty()) workFolder = alternative;
    }
    DebugWrite(std::string("========= ForegroundOp=") + (foreground ? "TRUE" : "FALSE") + " ==========");
    // Without a folder made by this run nothing may be extracted: the files would land beside
    // whatever a folder of that name already held.
    if (workFolder.empty())
        ErrorBox(0, TempFolder(true) + "<P><P>Unable to create Directory!<P><P>" + LastSystemErrorText(),
                 package.LanguageTextOrDefault("Error"), package.LanguageTextOrDefault("BtnText"), charset);
    // A background run skips the space confirmation, and an empty folder stops the run after the
    // error box above.
    bool proceed = !workFolder.empty() && (!foreground || ConfirmTempSpace(workFolder, package));
    if (proceed) {
        ExtractRequest request;
        request.PackagePath = packagePath;
        request.TargetFolder = workFolder;
        request.AgentFileName = agentFileName;
        request.ForcePrompt = ForcePrompt();
        request.Charset = charset;
        request.ButtonTexts = package.LanguageTextOrDefault("BtnText");
        request.DiskCaption = package.LanguageTextOrDefault("Attention");
        request.DiskPrompt = package.LanguageTextOrDefault("s8");
        // The progress window appears only for a foreground run.
        if (foreground) ShowWindow(launcher.MainWindow, SW_SHOW);
        Wait(1000);
        LauncherExtractHost host;
        std::string damage;
        // On damage, ExtractPackageOrDamage hands back the damage text, which the s7 box below
        // appends to its message.
        ExtractResult extracted = ExtractPackageOrDamage(request, host, damage);
        // A damaged record means a damaged setup file: the user learns it like a bad checksum.
        if (!damage.empty()) DebugException("ExtractPackage", packagePath, damage);
        Wait(1000);
        // A user who closed the window meanwhile has cancelled the setup; the engine runs only
        // from a file this run wrote whole.
        if (extracted.RunFileWritten && extracted.ChecksumOk && !launcher.QuitFlag)
            result = RunEngine(extracted.RunName, arguments, workFolder, foreground);
        if (!extracted.ChecksumOk)
            ErrorBox(0, package.LanguageTextOrDefault("s7") + (damage.empty() ? "" : "<P><P>" + damage),
                     package.LanguageTextOrDefault("Error"), request.ButtonTexts, charset);
    }
    // An alternative folder made for this run is removed here; the regular work folder is left to
    // StartSetup.
    if (!MadeAlternativeWorkFolder().empty()) DeleteFolderTree(MadeAlternativeWorkFolder(), true);
    TraceLine(std::string(" RunPackage completed=") + (result ? "TRUE" : "FALSE"));
    return result;
}

void StartSetup(HWND window) {
    // The timer is killed first, so no later tick starts the setup a second time.
    KillTimer(window, kMainTimerId);
    LauncherState& launcher = Launcher();
    const TGFileInfo& own = launcher.OwnPackage;
    // The agent copy is written only when the package asks for it; an empty name makes extraction
    // skip it.
    std::string agentFileName = own.WriteAgentCopy() ? own.AgentFileName() : std::string();
    if (own.DownloadPackage()) {
        // Fetching the package over the network is not part of this launcher yet.
        DebugWrite("- the package is to be downloaded: not supported -");
    } else {
        // A relaunched copy gets the first volume's path; a direct run reads the package from the
        // launcher's own file.
        std::string packagePath = GetSwitch("/SpanDiskFName1=", launcher.OwnPath);
        // Either /hide or the package's HideSetup flag makes the run a background run.
        bool hide = HasSwitch("/hide") || own.HideSetup();
        RunPackage(WorkFolder(), packagePath, agentFileName, CommandLineParams(), !hide);
    }
    // The work folder is removed whatever the outcome, before the loop is told to end.
    DeleteFolderTree(WorkFolder(), true);
    PostQuitMessage(0);
}
