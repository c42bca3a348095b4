/*
 * Splits INI text into trimmed lines, skipping blanks and comments. Helpers read a section header
 * or a key=value pair from one line.
 */
#include "foundation/ini_text.h"

#include "foundation/text_utils.h"

std::string ForEachIniLine(const std::string& text,
                           const std::function<std::string(const std::string& line)>& visit) {
    size_t start = 0;
    // number counts every physical line, skipped ones included, so error messages point at the
    // real line in the text.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        std::string error = visit(line);
        if (!error.empty()) return "line " + IntText(number) + ": " + error;
    }
    return std::string();
}

bool IniSectionName(const std::string& line, std::string& name) {
    // Brackets are checked on the already trimmed line; "[]" yields an empty name and still counts
    // as a header.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    name = Trim(line.substr(1, line.size() - 2));
    return true;
}

bool SplitIniPair(const std::string& line, std::string& key, std::string& value) {
    // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c".
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return true;
}
