/*
 * Connects the update cycle in PerformAutoUpdate to this machine through a host object.
 * SystemUpdateCycle implements UpdateCycleHost by routing each request to the agent's settings
 * file, the runtime state, the message boxes, the downloader, the process shutdown and the package
 * runner. PerformAutoUpdateOnSystem makes one host per call and hands it to the cycle. The host
 * keeps state between calls: FetchSetup sets setupPath_ and fetched_, which RunSetup and
 * DeleteSetup read later, so the fetch has to come before the run. ReStartAutoUpdateExe starts a
 * new copy of the agent with RestartAgentCommand and then posts WM_DESTROY to its own main window.
 */
#include "update/update_cycle_win32.h"

#include "folders/placeholders.h"
#include "folders/placeholders_win32.h"
#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/path_utils.h"
#include "foundation/process_start_win32.h"
#include "foundation/text_utils.h"
#include "package/tgfileinfo.h"
#include "package/work_folder_win32.h"
#include "setup/setup_run_win32.h"
#include "update/agent_boxes_win32.h"
#include "update/agent_fetch_win32.h"
#include "update/cycle_settings.h"
#include "update/fetched_identity.h"
#include "update/shut_down_win32.h"
#include "update/update_cycle.h"

namespace {

// One host lives for one cycle, so setupPath_ starts empty and fetched_ starts false in every
// cycle.
class SystemUpdateCycle : public UpdateCycleHost {
public:
    // files_ is built from runtime.Program, and every settings lookup below goes through it.
    explicit SystemUpdateCycle(AgentRuntime& runtime) : runtime_(runtime), files_(runtime.Program) {}

    // Read anew on each call, so the cycle sees the settings file as it stands at that moment.
    UpdateCycleSettings Settings() override { return ReadUpdateCycleSettings(settings()); }
    // Only cycle mode 1 counts as a check the user asked for; every other mode returns false.
    bool RequestedCheck() override { return runtime_.State.CycleMode == 1; }
    void RunLog(const std::string& line) override { LogLine(line); }
    void Trace(const std::string& text) override { TraceLine(text); }
    void DebugLine(const std::string& text) override { DebugWrite(text); }
    void AttentionBox(int selector, const std::string& text) override { AgentAttentionBox(settings(), selector, text); }
    bool ConfirmBox(int selector, const std::string& text) override { return AgentConfirmBox(settings(), selector, text); }
    void Wait(int milliseconds) override { YieldX(0, milliseconds); }
    void SetActivity(int activity) override { runtime_.State.Activity = activity; }
    void Notify(int code, int value) override { runtime_.Notify(code, value); }
    // The fetch context bundles the runtime state, the settings, the agent's own package and its
    // main window for DownloadFileAU.
    bool FetchSetup() override {
        AgentFetchContext context{runtime_.State, settings(), runtime_.Program.OwnPackage(), runtime_.MainWindow()};
        std::string errorText;
        // The setup path is fixed now: the run takes exactly the file this fetch wrote and
        // checked, whatever the description says by then.
        setupPath_ = settings().AgentFolder() + FileNameOf(settings().NameOfUpdateFile());
        // fetched_ keeps the outcome so RunSetup refuses to run after a failed fetch. setupPath_
        // is set even then, so DeleteSetup still removes whatever file sits at that path.
        fetched_ = DownloadFileAU(context, settings().DownloadURL_UPDATE(), settings().NameOfUpdateFile(),
                                  kFetchSetup, errorText);
        return fetched_;
    }
    std::string ProgramPath() override {
        // The install folders must be set first, because ExpandPlaceholders resolves the
        // RunningProcess text against them.
        SetInstallFolders(settings().TargetDir(), settings().SharedDir(), settings().AuxiliaryDir());
        return ExpandPlaceholders(settings().RunningProcess(), "\\", true, true, true);
    }
    ShutDownState ShutDown(const std::string& programPath, const std::string& method) override {
        // The shutdown box takes text s15 and the attention, button and character set settings;
        // ShutDownProcess gets it together with the method.
        const ShutDownBox box{settings().AutoUpdateText("s15"), settings().MsgBoxAttention(),
                              settings().MsgBoxBtnText(), settings().MsgBoxCharSet()};
        return ShutDownProcess(programPath, method, box);
    }
    // Runs the setup only after a successful FetchSetup. The description path goes in as
    // /OriginalInfoFile, quoted so that spaces survive.
    bool RunSetup(bool foreground) override {
        if (!fetched_) return false;
        const std::string arguments = "/OriginalInfoFile=" + Quoted(settings().DescriptionPath());
        // The folder of an earlier run of this agent was removed with its files; the name is
        // still this process's.
        const std::string workFolder = WorkFolder();
        // A failed CreateDirectoryA, for example because the folder already exists, is ignored and
        // the run goes on.
        if (!workFolder.empty()) CreateDirectoryA(workFolder.c_str(), nullptr);
        const bool result = RunPackage(runtime_.Program, workFolder, setupPath_,
                                       runtime_.Program.OwnPackage().AgentFileName(), arguments, foreground);
        // The work folder tree is removed after success and after failure alike, before the result
        // is returned.
        if (!workFolder.empty()) DeleteFolderTree(workFolder, true);
        return result;
    }
    void DeleteSetup() override {
        // Deletes only the path FetchSetup chose; before any fetch the path is empty and nothing
        // is deleted.
        if (!setupPath_.empty()) DeleteFileA(setupPath_.c_str());
    }
    // Stored in the settings file, so the next cycle compares offers against this version.
    void RecordVersion(int64_t versionOriginal) override { settings().SetVersionOriginal(versionOriginal); }
    // The path is quoted so a program path with spaces starts as one argument, and the window is
    // shown.
    void StartProgram(const std::string& programPath) override { StartProcess(Quoted(programPath), SW_SHOW); }

private:
    // All host methods read and write the same AgentSettings object, owned by files_.
    AgentSettings& settings() { return files_.Settings(); }

    AgentRuntime& runtime_;
    AgentFilesOnDisk files_;
    std::string setupPath_;
    bool fetched_ = false;
};

}  // namespace

bool PerformAutoUpdateOnSystem(AgentRuntime& runtime) {
    SystemUpdateCycle host(runtime);
    return PerformAutoUpdate(host);
}

// The overrides are appended raw right after /TRANSIENT=, with no quoting. For example, agent path
// C:\A\agent.exe with overrides x gives the quoted path followed by " /_ZZ=99 /WAIT=10
// /TRANSIENT=x".
std::string RestartAgentCommand(const std::string& agentPath, const std::string& overrides) {
    return Quoted(agentPath) + " /_ZZ=99 /WAIT=10 /TRANSIENT=" + overrides;
}

void ReStartAutoUpdateExe(AgentRuntime& runtime) {
    LogLine(".. ReStartAutoUpdateExe() - Start");
    // A countdown above zero means the agent's life is limited, so no new copy is started and this
    // one keeps running.
    if (runtime.State.LifeCountdown <= 0) {
        // A separate AgentFilesOnDisk supplies the agent folder, which is joined with the
        // package's agent file name.
        AgentFilesOnDisk files(runtime.Program);
        const std::string command = RestartAgentCommand(
            files.Settings().AgentFolder() + runtime.Program.OwnPackage().AgentFileName(), ProcessOverrides().Text());
        LogLine(".. WinExec - " + command);
        // The new copy starts hidden; per the header, its /WAIT switch makes it wait for this copy
        // to end.
        StartProcess(command, SW_HIDE);
        YieldX(0, 1000);
        LogLine(".. PostMessage(WM_DESTROY)");
        // PostMessageA only queues WM_DESTROY; the window closes when its message loop handles the
        // message, after this function has returned.
        PostMessageA(runtime.MainWindow(), WM_DESTROY, 0, 0);
    }
    LogLine(".. ReStartAutoUpdateExe() - End");
}
