/*
 * Maps Windows language identifiers to language names by scanning a fixed "|"-separated table, and
 * reduces a locale identifier to its primary language id. Both are used to choose a language
 * section by name.
 */
#include "lang/language_ids.h"

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

const char kLanguageIdTable[] =
    "|AFRIKAANS    = 54|ALBANIAN    = 28|ARABIC    = 01|BASQUE    = 45|BELARUSIAN    = 35"
    "|BULGARIAN    = 02|CATALAN    = 03|CHINESE    = 04|CROATIAN    = 26|CZECH    = 05"
    "|DANISH    = 06|DUTCH    = 19|ENGLISH    = 09|ESTONIAN    = 37|FAEROESE    = 56"
    "|FARSI    = 41|FINNISH    = 11|FRENCH    = 12|GERMAN    = 07|GREEK    = 08"
    "|HEBREW    = 13|HUNGARIAN    = 14|ICELANDIC    = 15|INDONESIAN    = 33|ITALIAN    = 16"
    "|JAPANESE    = 17|KOREAN    = 18|LATVIAN    = 38|LITHUANIAN    = 39|NORWEGIAN    = 20"
    "|POLISH    = 21|PORTUGUESE    = 22|ROMANIAN    = 24|RUSSIAN    = 25|SERBIAN    = 26"
    "|SLOVAK    = 27|SLOVENIAN    = 36|SPANISH    = 10|SWEDISH    = 29|THAI    = 30"
    "|TURKISH    = 31|UKRAINIAN    = 34|VIETNAMESE    = 42|CHINESE(SIMPLIFIED)    = 2052"
    "|CHINESE(TRADITIONAL)    = 1028|DUTCH(FLEMISH)    = 2067|DUTCH(STANDARD)    = 1043"
    "|PORTUGUESE(PORTUGAL)    = 2070|PORTUGUESE(BRAZIL)    = 1046|SERBIAN(LATIN)    = 2074"
    "|SERBIAN(CYRILIC)    = 3098|";

std::string LanguageNameForId(int id) {
    // Id 9 becomes "09", which is found first in "ENGLISH    = 09" and gives "ENGLISH".
    std::string digits = IntZeroPad(id, 2);
    int count = SUB::ItemCount(kLanguageIdTable);
    for (int i = 0; i < count; ++i) {
        std::string entry = SUB::Item(kLanguageIdTable, i, "");
        // The first entry holding the digits wins, so 26 gives CROATIAN, which is listed before
        // SERBIAN with the same number.
        if (entry.find(digits) == std::string::npos) continue;
        size_t equals = entry.find('=');
        // An entry without "=", or one that starts with it, is skipped.
        if (equals != std::string::npos && equals > 0) return Trim(entry.substr(0, equals));
    }
    return std::string();
}

int PrimaryLanguageIdOf(uint32_t localeId) {
    // E.g. 0x0409 and 0x0809 both give 9 (0x409 & 0x3FF).
    if ((localeId & 0xFFFF) == 0) return 9;
    return static_cast<int>(localeId & 0x3FF);
}
