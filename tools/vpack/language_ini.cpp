/*
 * Turns INI text of [Language] sections into one delimited table. Byte 0x02 opens the table and
 * follows each section. A section is 0x01, its name, 0x01, then key=value followed by 0x01 for
 * each setting. Values wrapped in double quotes lose them, so "[en]" plus a="x" gives 02 01 en 01
 * a=x 01 02. The first line error is returned, and table is then left untouched.
 */
#include "language_ini.h"

#include <vector>

#include "foundation/ini_text.h"

namespace {

constexpr char kTableDelimiter = '\x02';
constexpr char kSectionDelimiter = '\x01';

bool HoldsDelimiter(const std::string& text) {
    return text.find(kTableDelimiter) != std::string::npos || text.find(kSectionDelimiter) != std::string::npos;
}

}  // namespace

std::string LanguageTableFromIni(const std::string& iniText, std::string& table) {
    std::vector<std::string> sections;
    std::string error = ForEachIniLine(iniText, [&sections](const std::string& line) -> std::string {
        if (HoldsDelimiter(line)) return "bytes 0x01 and 0x02 cannot appear in language texts";
        std::string name, key, value;
        if (line[0] == '[') {
            // The size check refuses "[]", a header with an empty name.
            if (!IniSectionName(line, name) || line.size() < 3) return "a section header must read [Language]";
            sections.push_back(std::string(1, kSectionDelimiter) + name + kSectionDelimiter);
            return std::string();
        }
        if (!SplitIniPair(line, key, value) || line[0] == '=') return "expected key=value";
        if (sections.empty()) return "a setting comes before the first [Language] section";
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        sections.back() += key + "=" + value + kSectionDelimiter;
        return std::string();
    });
    if (!error.empty()) return error;
    table.clear();
    // Text with no sections gives an empty table, not a lone 0x02.
    if (sections.empty()) return std::string();
    table += kTableDelimiter;
    for (const std::string& section : sections) table += section + kTableDelimiter;
    return std::string();
}
