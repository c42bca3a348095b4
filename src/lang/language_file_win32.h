// The language file beside the launcher: its path and its [STRINGS] texts.
#pragma once
#include <string>

// Full path of the language file beside the running launcher.
std::string LanguageFilePath();
// [STRINGS] key of the language file, the default when the file or the key is missing.
std::string LanguageFileText(const std::string& key, const std::string& def);
// LanguageFileText with every "<?>" replaced by the argument.
std::string LanguageFileMessage(const std::string& key, const std::string& def, const std::string& argument);
