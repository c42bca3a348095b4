/*
 * Decides the launcher's role from its package flags, its own file name and its span level, and
 * builds the window class names that serve as single-instance keys.
 */
#include "launcher/run_mode.h"

#include "foundation/text_utils.h"

bool IsAgentFile(const RunModeInput& input) {
    return input.AgentFlag && SameTextTrimmed(input.OwnName, input.AgentFileName);
}

bool IsAgentXCopy(const RunModeInput& input) {
    // Example: AgentFileName " Agent.exe " matches a running file named x_agent.exe, because the
    // name is trimmed before the prefix is added and case is ignored.
    return input.AgentFlag && SameTextTrimmed(input.OwnName, "X_" + Trim(input.AgentFileName));
}

RunMode DecideRunMode(const RunModeInput& input) {
    if (IsAgentFile(input)) return RunMode::AgentFile;
    if (IsAgentXCopy(input)) return RunMode::XCopy;
    // Only the first start (span level 1) relaunches; its copy gets /SpanCdLvl=2 and so becomes a
    // setup run.
    if (input.CopyToTempFirst && input.SpanLevel == 1) return RunMode::Relaunch;
    return RunMode::SetupRun;
}

std::string WithoutLastExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t separator = name.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder, so "dir.v1\agent" is returned whole.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return name;
    return name.substr(0, dot);
}

std::string WindowClassNameFor(bool agentFlag, const std::string& ownName, const std::string& ownPath) {
    return agentFlag ? ".AutoUpdate." + WithoutLastExtension(ownName) : ownPath;
}

std::string AgentCopyClassName(const std::string& agentFileName) {
    return ".AutoUpdate.X_" + WithoutLastExtension(agentFileName);
}
