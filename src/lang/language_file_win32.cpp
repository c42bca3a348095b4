#include "lang/language_file_win32.h"

#include <windows.h>

#include "foundation/ini_file_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "lang/language_file.h"

std::string LanguageFilePath() {
    return LanguageFilePathIn(OwnFolder(true));
}

std::string LanguageFileText(const std::string& key, const std::string& def) {
    std::string path = LanguageFilePath();
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return def;
    return LanguageFileValue(ReadIniString(path, "STRINGS", key, ""), def);
}

std::string LanguageFileMessage(const std::string& key, const std::string& def, const std::string& argument) {
    return ReplaceAll(LanguageFileText(key, def), "<?>", argument);
}
