// What the update agent's work needs from the program it runs in: its state, the program as the
// host of setup runs (own file, package and main window) and the listener that gets notices.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "settings/agent_settings.h"
#include "settings/ini_store_win32.h"
#include "setup/setup_host_win32.h"
#include "update/agent_state.h"

struct AgentRuntime {
    AgentState& State;
    SetupHost& Program;
    std::function<void(int code, int value)> Notify;

    HWND MainWindow() const { return Program.ProgressWindow(); }
};

// The settings file and update description beside the running agent, read anew at each access.
class AgentFilesOnDisk {
public:
    explicit AgentFilesOnDisk(const SetupHost& program)
        : settings_(store_, AgentFilesFor(program.OwnFolder(), program.OwnPackage())) {}
    AgentSettings& Settings() { return settings_; }

private:
    WinIniStore store_;
    AgentSettings settings_;
};
