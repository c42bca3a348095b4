/*
 * Picks one section of a language table by the user's language name, falling back to English and
 * then to the table's only section, and caches that choice for the run. The user's id is set once
 * at start. The first call of LanguageText or CachedLanguageSection fixes the section for every
 * later lookup, whatever table later calls pass, until ResetLanguageSectionCache clears it.
 */
#include "lang/language_table.h"

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "lang/language_ids.h"

namespace {

// One character long, so the size check in LanguageText treats it like no section.
constexpr char kNoSection[] = "*";
// Process-wide: see foundation/process_wide_values.h.
int userPrimaryLanguageId = 9;
std::string cachedLanguageSection;  // empty until the first lookup

}  // namespace

std::string SelectLanguageSection(const std::string& table, const std::string& wanted) {
    int count = SUB::ItemCount(table);
    for (int i = 0; i < count; ++i) {
        std::string section = SUB::Item(table, i, "");
        if (SameTextTrimmed(SUB::Item(section, 0, ""), wanted)) return section;
    }
    // With a single section its name need not match; the item default "*" covers a table whose
    // item cannot be read.
    if (count == 1) return SUB::Item(table, 0, kNoSection);
    return kNoSection;
}

std::string LanguageSectionValue(const std::string& section, const std::string& key, const std::string& def) {
    return SUB::Value(section, key, def, "");
}

void SetUserPrimaryLanguageId(int id) {
    userPrimaryLanguageId = id;
}

std::string UserLanguageName() {
    return LanguageNameForId(userPrimaryLanguageId);
}

const std::string& CachedLanguageSection(const std::string& table) {
    // Only the empty text counts as not chosen; a stored "*" stays and is not retried.
    if (cachedLanguageSection.empty()) {
        cachedLanguageSection = SelectLanguageSection(table, UserLanguageName());
        // The user's name comes in upper case ("ENGLISH"), but the match ignores case, so
        // "English" finds the same section.
        if (cachedLanguageSection == kNoSection) cachedLanguageSection = SelectLanguageSection(table, "English");
    }
    return cachedLanguageSection;
}

void ResetLanguageSectionCache() {
    cachedLanguageSection.clear();
}

std::string LanguageText(const std::string& table, const std::string& key, const std::string& def) {
    const std::string& section = CachedLanguageSection(table);
    // A section of one character or none gives the default without a lookup.
    return section.size() > 1 ? LanguageSectionValue(section, key, def) : def;
}
