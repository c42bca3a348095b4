/*
 * Reads texts from the language file beside the launcher. The path comes from the launcher's
 * folder, a missing file gives the default without a read, and LanguageFileValue decodes the
 * stored value.
 */
#include "lang/language_file_win32.h"

#include "foundation/file_presence_win32.h"
#include "foundation/ini_file_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "lang/language_file.h"

std::string LanguageFilePath() {
    return LanguageFilePathIn(OwnFolder(true));
}

std::string LanguageFileText(const std::string& key, const std::string& def) {
    std::string path = LanguageFilePath();
    if (!FileExists(path)) return def;
    // The empty read default lets a missing key fall through to `def` in LanguageFileValue.
    return LanguageFileValue(ReadIniString(path, "STRINGS", key, ""), def);
}

std::string LanguageFileMessage(const std::string& key, const std::string& def, const std::string& argument) {
    // The replacement runs after the default is chosen, so a "<?>" in the default is filled too.
    return ReplaceAll(LanguageFileText(key, def), "<?>", argument);
}
