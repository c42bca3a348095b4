/*
 * Carries out the role fixed at start. The agent file copies itself to an X_ copy, starts that
 * copy hidden and forwards its own switches to it as window messages. The X_ copy and a setup run
 * each run the main window and may delete their own file afterwards, while a relaunch copies the
 * launcher into the work folder and starts it there. Window classes serve as the single-instance
 * test: a role does its work only when no window of its own class exists. HandleParamOK reaches
 * the copy through the main window that belongs to the X_ path.
 */
#include "launcher/run_modes_win32.h"

#include <windows.h>

#include "foundation/command_line_win32.h"
#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/process_analysis_win32.h"
#include "foundation/process_start_win32.h"
#include "foundation/self_delete_win32.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "launcher/launcher_state_win32.h"
#include "launcher/main_window_win32.h"
#include "package/extract_package.h"
#include "package/work_folder_win32.h"
#include "settings/transient_overrides.h"
#include "update/agent_messages.h"

namespace {

bool WindowClassExists(const std::string& className) {
    return FindWindowA(className.c_str(), nullptr) != nullptr;
}

std::string XCopyPath() {
    // OwnFolder is used as a prefix without an added separator, so the copy lies beside the agent
    // file.
    return Launcher().OwnFolder + "X_" + Launcher().OwnName;
}

// The agent file waits (at most 3 s) until its work copy runs, so that the switches it then
// forwards find a window to go to.
void WaitForXCopy(const std::string& xPath) {
    DWORD start = GetTickCount();
    // Unsigned subtraction of tick counts stays correct across the wrap of GetTickCount.
    while (GetTickCount() - start < 3000) {
        YieldX(0, 200);
        if (IsProcessRunning(xPath)) break;
    }
}

}  // namespace

void DoRunStubWin() {
    LauncherState& launcher = Launcher();
    LogLine("DoRunStubWin() --- Start");
    launcher.WindowClass = WindowClassNameFor(launcher.AgentFlag(), launcher.OwnName, launcher.OwnPath);
    // Checked before anything is started, so HandleParamOK later knows whether the copy was
    // already running before this process launched one.
    bool wasRunning = WindowClassExists(AgentCopyClassName(launcher.AgentFileName()));
    LogLine("X_ExeIsRunning=" + BoolText(wasRunning));
    LogLine("ThisIs_Plain_AutoUpdate_Exe=" + BoolText(launcher.Mode == RunMode::AgentFile));
    LogLine("ThisIs_X_AutoUpdate_Exe=" + BoolText(launcher.Mode == RunMode::XCopy));

    // A window of this process's own class means another instance of the same role is running, so
    // this one does no work of its own; an agent file still forwards its switches below.
    if (!WindowClassExists(launcher.WindowClass)) {
        switch (launcher.Mode) {
        case RunMode::AgentFile:
            CreateAndRun_X_Exe(wasRunning);
            break;
        case RunMode::XCopy:
            // The agent file hands its overrides over on the command line; the copy takes them.
            ApplyTransientOverrides(GetSwitch("/TRANSIENTx=", ""));
            LogLine("CheckTestMode");
            LogLine("WinMain");
            RunMainWindow();
            LogLine("DeleteMySelf");
            // The X_ copy removes its own file once its loop has ended.
            DeleteMySelf(false, false);
            break;
        case RunMode::Relaunch:
            RelaunchFromTemp();
            break;
        case RunMode::SetupRun:
            RunMainWindow();
            // The Y_ copy of a relaunch, started with span level 2, deletes itself after the
            // setup.
            if (launcher.ModeInput.SpanLevel == 2) DeleteMySelf(true, false);
            break;
        }
    }
    // Forwarding happens even when another instance owns the class, so every start of the agent
    // file passes its switches on.
    if (launcher.Mode == RunMode::AgentFile) HandleParamOK(wasRunning);
    LogLine("DoRunStubWin() --- End");
}

void CreateAndRun_X_Exe(bool wasRunning) {
    (void)wasRunning;  // handed on to HandleParamOK by the caller
    LauncherState& launcher = Launcher();
    LogLine("CreateAndRun_X_Exe() --- Start");
    std::string zz = GetSwitch("/_ZZ=", "");
    TraceLine(" CreateAndRun_X_Exe-1 " + zz);
    bool copyRunning = WindowClassExists(AgentCopyClassName(launcher.AgentFileName()));
    // A copy is made and started when none is running; /_ZZ=99 starts one even then.
    if (launcher.AgentFlag() && !(copyRunning && zz != "99") && launcher.Mode == RunMode::AgentFile) {
        TraceLine(" CreateAndRun_X_Exe-2");
        int64_t waitSeconds = GetSwitchInt("/WAIT=", 0);
        LogLine("Wait " + IntText(waitSeconds) + " SEC");
        // /WAIT= is in seconds: /WAIT=5 waits 5000 ms through YieldX before the copy is made.
        if (waitSeconds > 0) YieldX(0, waitSeconds * 1000);

        std::string xPath = XCopyPath();
        // FALSE lets the copy overwrite an X_ file left from an earlier run.
        CopyFileA(launcher.OwnPath.c_str(), xPath.c_str(), FALSE);
        LogLine("Create X_ File ");
        std::string extra;
        std::string transient = GetSwitch("/TRANSIENT=", "");
        // The switches are renamed on the way: /TRANSIENT= reaches the copy as /TRANSIENTx=, and
        // /DELAY= as /SleepX=, which RunMainWindow reads.
        if (!transient.empty()) extra = " /TRANSIENTx=" + transient;
        std::string delay = GetSwitch("/DELAY=", "");
        if (!delay.empty()) extra += " /SleepX=" + delay;
        LogLine("WinExec: " + xPath + extra);
        // Quoted, so that a folder with blanks still names one program.
        StartProcess(Quoted(xPath) + extra, SW_HIDE);
        // The copy is awaited only when there are switches to forward.
        if (!CommandLineParams().empty()) WaitForXCopy(xPath);
    }
    LogLine("CreateAndRun_X_Exe() --- End");
}

void HandleParamOK(bool wasRunning) {
    LogLine("HandleParamOK() --- Start");
    std::string xPath = XCopyPath();
    // Every forward below except /TRANSIENTx= needs the X_ file on disk; without it those switches
    // are dropped.
    bool copyExists = FileExists(xPath);

    int64_t stop = GetSwitchInt("/STOP=", -1);
    if (stop >= 0 && copyExists) {
        LogLine("PostProcessMessage(wm_ShutDown) to: " + xPath);
        PostToMainWindow(xPath, false, wm_ShutDown, static_cast<WPARAM>(stop), 0);
    }
    std::string listener = GetSwitch("/WM_MSG=", "");
    if (!listener.empty() && copyExists) {
        std::string list = ":" + listener + ":";
        // Items 0 and 1 of the colon-wrapped value become the listener window and message that
        // wm_LocalMsg stores; a missing item reads as 0.
        int a = SUB::ItemInt(list, 0, 0), b = SUB::ItemInt(list, 1, 0);
        LogLine("PostProcessMessage(wm_LocalMsg) to: " + xPath + " - " + list);
        PostToMainWindow(xPath, false, wm_LocalMsg, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
    }
    int64_t test = GetSwitchInt("/TEST=", -1);
    if (test >= 0 && copyExists) {
        LogLine("PostProcessMessage(wm_AgentMsg) to: " + xPath + " - AU_PerformUpdateCycle (" + IntText(test) + ")");
        // The /TEST= value goes with the update-cycle request as its parameter.
        PostToMainWindow(xPath, false, wm_AgentMsg, kPerformUpdateCycle, static_cast<LPARAM>(test));
        // A copy started only for this check must not stay: it ends after two more ticks.
        if (!wasRunning && test > 0) PostToMainWindow(xPath, false, wm_ShutDown, 2, 0);
    }
    std::string transient = GetSwitch("/TRANSIENTx=", "");
    if (!transient.empty()) ApplyTransientOverrides(transient);
    LogLine("HandleParamOK() --- End");
}

void RelaunchFromTemp() {
    LauncherState& launcher = Launcher();
    // The Y_ prefix keeps the copy's name apart from the launcher's own name and from the agent's
    // X_ copy.
    std::string yPath = WorkFolder() + "\\Y_" + launcher.OwnName;
    CopyFileA(launcher.OwnPath.c_str(), yPath.c_str(), FALSE);
    // Volume 1 is the file named like the launcher with ".001" or, when there is none, the
    // launcher itself (the builder's volume 1 is its output). Both are read from the disk, where
    // the later volumes lie beside them.
    std::string firstVolume = RelaunchFirstVolume(launcher.OwnPath);
    if (!FileExists(firstVolume)) firstVolume = launcher.OwnPath;
    // The copy gets the original switches plus span level 2, so DecideRunMode makes it a setup
    // run. It also gets the first volume's path and the launcher's path, both quoted against
    // blanks.
    std::string args = CommandLineParams() + " /SpanCdLvl=2 /SpanDiskFName1=" + Quoted(firstVolume) +
                       " /OriginExe=" + Quoted(launcher.OwnPath);
    // Trim drops the leading blank that appears when there were no original switches.
    StartProcess(Quoted(yPath) + " " + Trim(args), SW_HIDE);
}
