// Language names for Windows language identifiers, as the language table's sections are named.
#pragma once
#include <cstdint>
#include <string>

// The fixed, ordered identifier table: a "|"-list of "NAME   = number" entries.
extern const char kLanguageIdTable[];
// The name of the first entry whose text holds the id's digits (at least two) anywhere; empty
// when none does. Unlisted ids may so match inside a four-digit number (43: DUTCH(STANDARD)).
std::string LanguageNameForId(int id);
// The primary language id of a locale identifier: its low 10 bits, or 9 (English) when its low
// 16 bits are 0.
int PrimaryLanguageIdOf(uint32_t localeId);
