// The command line with which the launcher starts the installer engine.
#pragma once
#include <string>

struct EngineCommandInput {
    std::string RunName;      // the extracted program's name header field ("Engine.exe* /x")
    std::string Arguments;    // the launcher's own argument text
    std::string WorkFolder;   // where the program was extracted
    std::string ThreadTag;    // "_" + the launcher's thread id
    std::string OwnExePath;   // the running launcher
    bool AgentFlag = false;   // the launcher is the update agent
};

// Work folder + program in double quotes, the extra text, " /TH_ID=" + tag, " /OriginExe=" unless the line has
// one already, " /AutoUpdateProg" for the agent; without the two disk-spanning switches.
std::string EngineCommandLine(const EngineCommandInput& input);

// The line without the first occurrence (case-sensitive) of the switch: from its "/" up to the
// next "/" or the end of the line.
std::string RemoveSwitch(const std::string& line, const std::string& switchText);
