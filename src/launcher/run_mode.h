// Which role the running launcher plays, decided once at start from its package and its name.
#pragma once
#include <cstdint>
#include <string>

enum class RunMode {
    AgentFile,  // the installed update agent: starts its X_ work copy and forwards switches
    XCopy,      // the agent's work copy: runs the update agent, then deletes itself
    Relaunch,   // copies itself to the work folder and starts that copy (packages on removable disks)
    SetupRun,   // everything else: the main window, whose timer starts the work
};

struct RunModeInput {
    bool AgentFlag = false;        // the package's IsUpdateAgent byte
    bool CopyToTempFirst = false;  // the package's option bit
    std::string OwnName;           // file name of the running executable
    std::string AgentFileName;     // field 2 of the package's update-agent record
    int64_t SpanLevel = 1;         // /SpanCdLvl=
};

RunMode DecideRunMode(const RunModeInput& input);
// The agent-file and X_-copy conditions on their own (names trimmed, case ignored).
bool IsAgentFile(const RunModeInput& input);
bool IsAgentXCopy(const RunModeInput& input);

// A file name without its last extension ("agent.v2.exe" -> "agent.v2").
std::string WithoutLastExtension(const std::string& name);
// Class of the main window, also the single-instance key: ".AutoUpdate." + own name without
// its last extension for an agent-flagged file, the full path as started for any other.
std::string WindowClassNameFor(bool agentFlag, const std::string& ownName, const std::string& ownPath);
// Class of the agent's running work copy.
std::string AgentCopyClassName(const std::string& agentFileName);
