#include "setup/engine_command.h"

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

std::string RemoveSwitch(const std::string& line, const std::string& switchText) {
    size_t at = line.find(switchText);
    if (switchText.empty() || at == std::string::npos) return line;
    size_t end = line.find('/', at + 1);
    return line.substr(0, at) + (end == std::string::npos ? std::string() : line.substr(end));
}

std::string EngineCommandLine(const EngineCommandInput& input) {
    std::string program = input.RunName;
    std::string extra = input.Arguments;
    size_t star = input.RunName.find('*');
    if (star != std::string::npos) {
        program = Trim(input.RunName.substr(0, star));
        extra = Trim(input.Arguments + " " + Trim(input.RunName.substr(star + 1)));
    }
    // Quoted: the name comes from the package, and a folder with blanks (a user's temporary
    // folder) must not let CreateProcess try the shorter names it would otherwise take first.
    std::string line = "\"" + WithSeparator(input.WorkFolder, true) + program + "\"";
    if (!extra.empty()) line += " " + extra;
    line += " /TH_ID=" + input.ThreadTag;
    if (line.find("/OriginExe=") == std::string::npos) line += " /OriginExe=\"" + input.OwnExePath + "\"";
    if (input.AgentFlag) line += " /AutoUpdateProg";
    return RemoveSwitch(RemoveSwitch(line, "/SpanCdLvl="), "/SpanDiskFName1=");
}
