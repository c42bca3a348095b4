#include "language_ini.h"

#include <vector>

#include "foundation/text_utils.h"

namespace {

constexpr char kTableDelimiter = '\x02';
constexpr char kSectionDelimiter = '\x01';

bool HoldsDelimiter(const std::string& text) {
    return text.find(kTableDelimiter) != std::string::npos || text.find(kSectionDelimiter) != std::string::npos;
}

}  // namespace

std::string LanguageTableFromIni(const std::string& iniText, std::string& table) {
    std::vector<std::string> sections;
    size_t start = 0;
    int lineNumber = 0;
    while (start <= iniText.size()) {
        size_t end = iniText.find('\n', start);
        if (end == std::string::npos) end = iniText.size();
        std::string line = Trim(iniText.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        std::string where = "line " + IntText(lineNumber) + ": ";
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (HoldsDelimiter(line)) return where + "bytes 0x01 and 0x02 cannot appear in language texts";
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3) return where + "a section header must read [Language]";
            sections.push_back(std::string(1, kSectionDelimiter) + Trim(line.substr(1, line.size() - 2)) +
                               kSectionDelimiter);
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) return where + "expected key=value";
        if (sections.empty()) return where + "a setting comes before the first [Language] section";
        std::string value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        sections.back() += Trim(line.substr(0, equals)) + "=" + value + kSectionDelimiter;
    }
    table.clear();
    if (sections.empty()) return std::string();
    table += kTableDelimiter;
    for (const std::string& section : sections) table += section + kTableDelimiter;
    return std::string();
}
