// The instruction file the package carries next to the engine ("Engine.ini"): where to install,
// what, the update agent's settings, and how the run is to end.
#pragma once
#include <string>
#include <utility>
#include <vector>

inline constexpr char kInstructionFileName[] = "Engine.ini";

struct EngineInstructions {
    std::string TargetFolder;                // environment variables are expanded
    std::vector<std::string> Files;          // names in the engine's folder, copied to the target
    std::string AgentFile;                   // when set: installed like Files, with its settings
    std::string AgentSettingsFile;           // name of the settings file written beside the agent
    // [section] key=value lines of the agent's settings file, in order.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> AgentSettings;
    int ExitCode = 0;
    int DialogMilliseconds = 0;              // show the engine dialog this long; 0: none
    bool RemoveAtom = true;                  // signal completion (tests turn it off)
    std::string ReportPath;                  // default: the target folder's "engine-report.txt"
};

// Parses the instruction file's text; returns an error text, empty on success.
//   [Engine] TargetFolder, ExitCode, DialogMilliseconds, RemoveAtom, Report
//   [Files] any keys, each value one file name
//   [Agent] File, SettingsFile; every section "[Settings.X]" becomes section [X] of that file,
//   its values with environment variables expanded
std::string ParseEngineInstructions(const std::string& text, EngineInstructions& instructions);
