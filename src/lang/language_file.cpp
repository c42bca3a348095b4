/*
 * Builds the language file's path and decodes its stored values; reading the file is done by the
 * Win32 functions.
 */
#include "lang/language_file.h"

#include "foundation/path_utils.h"

const char kLanguageFolderName[] = "English";

std::string LanguageFilePathIn(const std::string& launcherFolder) {
    return WithSeparator(launcherFolder, true) + "HELP\\" + kLanguageFolderName + "\\Vellum.language.ini";
}

std::string LanguageFileValue(const std::string& stored, const std::string& def) {
    std::string value = stored;
    // "||" also ends up empty and gives the default; "| a |" keeps " a " with its blanks.
    if (value == "|") value.clear();
    else if (value.size() > 1 && value.front() == '|' && value.back() == '|') value = value.substr(1, value.size() - 2);
    return value.empty() ? def : value;
}
