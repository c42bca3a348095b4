// What the launcher process knows about itself for the whole run.
#pragma once
#include <windows.h>

#include <string>

#include "launcher/run_mode.h"
#include "package/tgfileinfo.h"
#include "setup/setup_host_win32.h"

struct LauncherState {
    TGFileInfo OwnPackage;          // the running executable's own package
    std::string OwnPath;            // full path of the running executable
    std::string OwnName;            // its file name
    std::string OwnFolder;          // its folder, with a trailing "\"
    RunModeInput ModeInput;         // agent flag, names, span level
    RunMode Mode = RunMode::SetupRun;
    std::string WindowClass;        // main window class, also the single-instance key
    HWND MainWindow = nullptr;
    bool QuitFlag = false;          // ends the message loop
    HWND ListenerWindow = nullptr;  // registered through wm_LocalMsg
    UINT ListenerMessage = 0;
    DWORD ExitCode = 0;
    int ExtractionFailures = 0;     // failed writes of every extraction of the run: one box in all

    bool AgentFlag() const { return ModeInput.AgentFlag; }
    const std::string& AgentFileName() const { return ModeInput.AgentFileName; }
};

LauncherState& Launcher();

// Posts the listener message to the registered listener window, when there is one.
void NotifyListener(WPARAM code, LPARAM value);

// The launcher as the host of a setup run: its own file and package, its main window, its quit
// flag and exit code.
class LauncherSetupHost : public SetupHost {
public:
    const std::string& OwnPath() const override { return Launcher().OwnPath; }
    const std::string& OwnFolder() const override { return Launcher().OwnFolder; }
    const TGFileInfo& OwnPackage() const override { return Launcher().OwnPackage; }
    bool AgentFlag() const override { return Launcher().AgentFlag(); }
    HWND ProgressWindow() const override { return Launcher().MainWindow; }
    bool Cancelled() const override { return Launcher().QuitFlag; }
    void TakeExitCode(DWORD code) override { Launcher().ExitCode = code; }
    int& ExtractionFailureCount() override { return Launcher().ExtractionFailures; }
};
