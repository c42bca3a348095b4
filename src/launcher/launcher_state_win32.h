// What the launcher process knows about itself for the whole run.
#pragma once
#include <windows.h>

#include <string>

#include "launcher/run_mode.h"
#include "package/tgfileinfo.h"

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

    bool AgentFlag() const { return ModeInput.AgentFlag; }
    const std::string& AgentFileName() const { return ModeInput.AgentFileName; }
};

LauncherState& Launcher();

// Posts the listener message to the registered listener window, when there is one.
void NotifyListener(WPARAM code, LPARAM value);
