#include "engine_instructions.h"

#include "foundation/text_utils.h"

namespace {

constexpr char kSettingsPrefix[] = "Settings.";

bool IsWholeNumber(const std::string& text) {
    return !text.empty() && ParseInt64(text, -1) == ParseInt64(text, -2);
}

}  // namespace

std::string ParseEngineInstructions(const std::string& text, EngineInstructions& instructions) {
    std::string section;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return "line " + IntText(lineNumber) + ": section without \"]\"";
            section = Trim(line.substr(1, line.size() - 2));
            if (StartsWith(kSettingsPrefix, section, true))
                instructions.AgentSettings.push_back({section.substr(sizeof kSettingsPrefix - 1), {}});
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos) return "line " + IntText(lineNumber) + ": no \"=\"";
        std::string key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
        if (SameTextCI(section, "Engine")) {
            if (SameTextCI(key, "TargetFolder")) instructions.TargetFolder = value;
            else if (SameTextCI(key, "Report")) instructions.ReportPath = value;
            else if (SameTextCI(key, "ExitCode") || SameTextCI(key, "DialogMilliseconds") ||
                     SameTextCI(key, "RemoveAtom")) {
                if (!IsWholeNumber(value)) return "line " + IntText(lineNumber) + ": " + key + " is not a number";
                int number = static_cast<int>(ParseInt64(value, 0));
                if (SameTextCI(key, "ExitCode")) instructions.ExitCode = number;
                else if (SameTextCI(key, "DialogMilliseconds")) instructions.DialogMilliseconds = number;
                else instructions.RemoveAtom = number != 0;
            }
        } else if (SameTextCI(section, "Files")) {
            if (!value.empty()) instructions.Files.push_back(value);
        } else if (SameTextCI(section, "Agent")) {
            if (SameTextCI(key, "File")) instructions.AgentFile = value;
            else if (SameTextCI(key, "SettingsFile")) instructions.AgentSettingsFile = value;
        } else if (StartsWith(kSettingsPrefix, section, true)) {
            instructions.AgentSettings.back().second.push_back({key, value});
        }
    }
    if (instructions.TargetFolder.empty()) return "[Engine] TargetFolder is missing";
    if (!instructions.AgentFile.empty() && instructions.AgentSettingsFile.empty())
        return "[Agent] File is given without SettingsFile";
    return std::string();
}
