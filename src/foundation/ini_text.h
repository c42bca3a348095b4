// Walking the lines of INI text held in memory, for the readers that turn such files into
// their own structures (the builder's language table, the engine's instructions).
#pragma once
#include <functional>
#include <string>

// Calls visit with the trimmed text of every line that is neither blank nor a comment (";" or
// "#" first). Stops at the first error text visit returns and gives it
// back with "line N: " before it; empty when every line was taken.
std::string ForEachIniLine(const std::string& text,
                           const std::function<std::string(const std::string& line)>& visit);
// "[name]": the trimmed name; false when the line is no section header.
bool IniSectionName(const std::string& line, std::string& name);
// "key = value": both parts trimmed; false without "=".
bool SplitIniPair(const std::string& line, std::string& key, std::string& value);
