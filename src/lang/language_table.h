// Choosing one language section of a package's language table for the whole run, and
// looking texts up in it with built-in defaults.
#pragma once
#include <string>

// The section whose name (item 0) equals `wanted` (trimmed, ASCII case ignored), the only
// section when the table holds exactly one, otherwise "*".
std::string SelectLanguageSection(const std::string& table, const std::string& wanted);
// The value of key in a section; the default when the key is missing, the empty text when
// its value is empty. One blank after the delimiter and one before "=" are ignored.
std::string LanguageSectionValue(const std::string& section, const std::string& key, const std::string& def);

// The user's language, given once at start (the primary language id of the thread locale);
// English until then. Process-wide, as is the cached section below: see
// foundation/process_wide_values.h.
void SetUserPrimaryLanguageId(int id);
std::string UserLanguageName();

// The section chosen at the first lookup through any package ("*" when none could be chosen),
// kept for the rest of the run.
const std::string& CachedLanguageSection(const std::string& table);
// Forgets the choice (tests only: a process makes it once).
void ResetLanguageSectionCache();

// A text of the language table: the cached section's value, or the default.
std::string LanguageText(const std::string& table, const std::string& key, const std::string& def);
