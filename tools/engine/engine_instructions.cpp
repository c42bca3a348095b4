/*
 * Turns the instruction file's text into EngineInstructions in one pass of ForEachIniLine,
 * remembering the last section header so that each key=value line is routed by its section. A
 * "[Settings.X]" header opens a new entry in AgentSettings, and the pairs after it are appended to
 * that entry. Checks that span several lines run only after the pass.
 */
#include "engine_instructions.h"

#include "foundation/ini_text.h"
#include "foundation/text_utils.h"

namespace {

constexpr char kSettingsPrefix[] = "Settings.";

bool IsWholeNumber(const std::string& text) {
    // A text that does not parse falls back to the given default, so the two calls return -1 and
    // -2 and differ; they agree only when the text is a number.
    return !text.empty() && ParseInt64(text, -1) == ParseInt64(text, -2);
}

}  // namespace

std::string ParseEngineInstructions(const std::string& text, EngineInstructions& instructions) {
    std::string section;
    std::string error = ForEachIniLine(text, [&](const std::string& line) -> std::string {
        if (line.front() == '[') {
            if (!IniSectionName(line, section)) return "section without \"]\"";
            if (StartsWith(kSettingsPrefix, section, true))
                instructions.AgentSettings.push_back({section.substr(sizeof kSettingsPrefix - 1), {}});
            return std::string();
        }
        std::string key, value;
        if (!SplitIniPair(line, key, value)) return "no \"=\"";
        if (SameTextCI(section, "Engine")) {
            if (SameTextCI(key, "TargetFolder")) instructions.TargetFolder = value;
            else if (SameTextCI(key, "Report")) instructions.ReportPath = value;
            else if (SameTextCI(key, "ExitCode") || SameTextCI(key, "DialogMilliseconds") ||
                     SameTextCI(key, "RemoveAtom")) {
                if (!IsWholeNumber(value)) return key + " is not a number";
                int number = static_cast<int>(ParseInt64(value, 0));
                if (SameTextCI(key, "ExitCode")) instructions.ExitCode = number;
                else if (SameTextCI(key, "DialogMilliseconds")) instructions.DialogMilliseconds = number;
                else instructions.RemoveAtom = number != 0;
            }
        } else if (SameTextCI(section, "Files")) {
            // Keys in [Files] are ignored, and an empty value adds no file.
            if (!value.empty()) instructions.Files.push_back(value);
        } else if (SameTextCI(section, "Agent")) {
            if (SameTextCI(key, "File")) instructions.AgentFile = value;
            else if (SameTextCI(key, "SettingsFile")) instructions.AgentSettingsFile = value;
        } else if (StartsWith(kSettingsPrefix, section, true)) {
            // back() exists because this section's header pushed its entry.
            instructions.AgentSettings.back().second.push_back({key, value});
        }
        return std::string();
    });
    if (!error.empty()) return error;
    // Checked here, since TargetFolder may appear anywhere in the file.
    if (instructions.TargetFolder.empty()) return "[Engine] TargetFolder is missing";
    if (!instructions.AgentFile.empty() && instructions.AgentSettingsFile.empty())
        return "[Agent] File is given without SettingsFile";
    return std::string();
}
