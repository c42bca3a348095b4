#include "setup/setup_run_win32.h"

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
#include "package/extract_package.h"
#include "package/tgfileinfo.h"
#include "package/work_folder_win32.h"
#include "settings/agent_settings.h"
#include "settings/ini_store_win32.h"
#include "setup/engine_command.h"
#include "setup/engine_contract.h"
#include "setup/launcher_extract_host_win32.h"
#include "setup/temp_drive_win32.h"
#include "ui/progress_window_win32.h"
#include "ui/rich_message_box_win32.h"

namespace {

constexpr char kSpanDiskKey[] = "HKEY_CURRENT_USER\\Software\\Brindle\\Vellum\\SpanDisk";

void Wait(int milliseconds) {
    YieldX(0, milliseconds);
}

bool ForcePrompt() {
    return ReadRegistryString(kSpanDiskKey, "ForcePrompt", "0") == "1";
}

void RemoveShortcut(bool wanted, const std::string& link) {
    if (wanted && !link.empty() && FileExists(link)) DeleteFileA(link.c_str());
}

// Starts the engine, waits for it and its dialog; true when it removed the completion atom.
bool RunEngine(SetupHost& host, const std::string& runName, const std::string& arguments, const std::string& workFolder,
               bool foreground) {
    std::string tag = "_" + IntText(GetCurrentThreadId());
    std::string line = EngineCommandLine({runName, arguments, workFolder, tag, host.OwnPath(), host.AgentFlag()});
    // The engine may rewrite the settings file, so the shortcuts are read before it starts.
    WinIniStore store;
    AgentSettings settings(store, AgentFilesFor(host.OwnFolder(), host.OwnPackage()));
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
    bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    UniqueHandle process(started ? info.hProcess : nullptr);
    UniqueHandle thread(started ? info.hThread : nullptr);
    ShowWindow(host.ProgressWindow(), SW_HIDE);
    Wait(1000);
    WaitForEngineExit(process.Get());
    DWORD code = 0;
    host.TakeExitCode(started && GetExitCodeProcess(process.Get(), &code) ? code : 0);
    WaitWhileWindowExists(kEngineDialogClassPrefix + tag, "");
    Wait(1000);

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
    // The process's end, not its exit code: an engine may end with 259, the code Windows reports
    // for a process that still runs, and the launcher would wait for ever.
    do {
        Wait(500);
    } while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT);
}

bool RunPackage(SetupHost& host, std::string workFolder, const std::string& packagePath,
                const std::string& agentFileName, const std::string& arguments, bool foreground) {
    TGFileInfo package = TGFileInfo::Create(packagePath);
    bool result = false;
    const int charset = package.GetLanguageCharset();
    if (package.ShowActivityBar()) ShowWindow(LauncherControls().ActivityBar, SW_SHOW);
    SetStatusText(package.LanguageTextOrDefault("s1"), package.GetLanguageFontName(), charset,
                  package.GetLanguageFontSize());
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
        request.FailureCount = &host.ExtractionFailureCount();
        if (foreground) ShowWindow(host.ProgressWindow(), SW_SHOW);
        Wait(1000);
        LauncherExtractHost extractHost;
        std::string damage;
        ExtractResult extracted = ExtractPackageOrDamage(request, extractHost, damage);
        // A damaged record means a damaged setup file: the user learns it like a bad checksum.
        if (!damage.empty()) DebugException("ExtractPackage", packagePath, damage);
        Wait(1000);
        // A user who closed the window meanwhile has cancelled the setup; the engine runs only
        // from a file this run wrote whole.
        if (extracted.RunFileWritten && extracted.ChecksumOk && !host.Cancelled())
            result = RunEngine(host, extracted.RunName, arguments, workFolder, foreground);
        if (!extracted.ChecksumOk)
            ErrorBox(0, package.LanguageTextOrDefault("s7") + (damage.empty() ? "" : "<P><P>" + damage),
                     package.LanguageTextOrDefault("Error"), request.ButtonTexts, charset);
    }
    if (!MadeAlternativeWorkFolder().empty()) DeleteFolderTree(MadeAlternativeWorkFolder(), true);
    TraceLine(std::string(" RunPackage completed=") + (result ? "TRUE" : "FALSE"));
    return result;
}
