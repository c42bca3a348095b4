// The language table of a package, made from an INI file with one section per language.
#pragma once
#include <string>

// Converts INI text ("[English]", "s0=Setup", ...) into the table the launcher reads: a list
// delimited by 0x02 of sections delimited by 0x01, each starting with its language name.
// Values are trimmed; a value in double quotes keeps its blanks. Returns an error text
// (empty on success) naming the line at fault.
std::string LanguageTableFromIni(const std::string& iniText, std::string& table);
