/*
 * Starts the setup once, on the main window's first timer tick. A download package goes to the web
 * setup, and any other is extracted and run from its path. Afterwards the work folder is removed
 * and the message loop ends.
 */
#include "launcher/setup_start_win32.h"

#include <string>

#include "foundation/command_line_win32.h"
#include "foundation/folder_tree_win32.h"
#include "launcher/launcher_state_win32.h"
#include "launcher/main_window_win32.h"
#include "package/work_folder_win32.h"
#include "setup/setup_run_win32.h"
#include "setup/web_delivery_win32.h"

void StartSetup(HWND window) {
    KillTimer(window, kMainTimerId);
    LauncherState& launcher = Launcher();
    const TGFileInfo& own = launcher.OwnPackage;
    std::string agentFileName = own.WriteAgentCopy() ? own.AgentFileName() : std::string();
    LauncherSetupHost host;
    if (own.DownloadPackage()) {
        StartWebSetup(host, WorkFolder(), agentFileName);
    } else {
        // The path is the first volume handed to a relaunched copy, otherwise the launcher's own
        // file.
        std::string packagePath = GetSwitch("/SpanDiskFName1=", launcher.OwnPath);
        bool hide = HasSwitch("/hide") || own.HideSetup();
        RunPackage(host, WorkFolder(), packagePath, agentFileName, CommandLineParams(), !hide);
    }
    DeleteFolderTree(WorkFolder(), true);
    PostQuitMessage(0);
}
