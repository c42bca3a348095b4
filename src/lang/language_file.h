// The optional language file "HELP\<language folder>\Vellum.language.ini" beside the launcher.
#pragma once
#include <string>

// The language folder name; nothing in the launcher changes it.
extern const char kLanguageFolderName[];
// launcherFolder (with or without its trailing "\") + "HELP\" + folder + "\Vellum.language.ini".
std::string LanguageFilePathIn(const std::string& launcherFolder);
// A value as stored: a lone "|" is empty; "|text|" keeps the text between the bars (blanks
// included); an empty result gives the default.
std::string LanguageFileValue(const std::string& stored, const std::string& def);
