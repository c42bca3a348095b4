// Choosing the language section once per run and looking texts up with their defaults.
#include <gtest/gtest.h>

#include "lang/language_defaults.h"
#include "lang/language_file.h"
#include "lang/language_ids.h"
#include "lang/language_table.h"

namespace {

// Builds a section as the name between two 0x01 bytes, followed by its items, each ending in 0x01.
std::string Section(const std::string& name, const std::string& items) {
    return "\x01" + name + "\x01" + items;
}

// A table starts with the byte 0x02 and has another 0x02 after every section.
std::string Table(std::initializer_list<std::string> sections) {
    std::string table = "\x02";
    for (const std::string& section : sections) table += section + "\x02";
    return table;
}

const std::string kEnglish = Section("English", "s0=Setup\x01" "Error=Error\x01");
const std::string kGerman = Section("German", "s0=Installation\x01" "Error=Fehler\x01" "FontName=Arial\x01");
const std::string kFrench = Section("French", "s0=Installation FR\x01");

// Language ids of the user: 7 German, 12 French, 9 English.
std::string TextFor(int userLanguage, const std::string& table, const std::string& key, const std::string& def) {
    // The chosen section is cached for the run, so the cache must be cleared before another user
    // language is set, or the first choice would remain.
    ResetLanguageSectionCache();
    SetUserPrimaryLanguageId(userLanguage);
    return LanguageText(table, key, def);
}

}  // namespace

TEST(LanguageSelection, ByUserLanguageThenEnglishThenTheOnlySection) {
    struct Case {
        const char* why;
        int user;
        std::string table;
        std::string expected;  // s0
    } cases[] = {
        {"German system, English and German sections", 7, Table({kEnglish, kGerman}), "Installation"},
        {"French system, no French section: English", 12, Table({kEnglish, kGerman}), "Setup"},
        {"English system", 9, Table({kEnglish, kGerman}), "Setup"},
        {"one section, whatever its name", 9, Table({kGerman}), "Installation"},
        {"German and French on an English system: defaults", 9, Table({kGerman, kFrench}), "DEFAULT"},
        {"no table", 7, "", "DEFAULT"},
        {"names compare trimmed and without case", 7, Table({Section(" german ", "s0=de\x01")}), "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The order the cases show: the user's language first, then English, then a table's only
        // section. With several sections and no match, or with no table, the default comes back.
        EXPECT_EQ(TextFor(c.user, c.table, "s0", "DEFAULT"), c.expected);
    }
    // Clears the cached choice so later tests start without one.
    ResetLanguageSectionCache();
}

TEST(LanguageSelection, TheFirstChoiceHoldsForTheWholeRun) {
    ResetLanguageSectionCache();
    SetUserPrimaryLanguageId(7);
    EXPECT_EQ(LanguageText(Table({kEnglish, kGerman}), "s0", ""), "Installation");
    // A later lookup through another package uses the section chosen first.
    EXPECT_EQ(LanguageText(Table({kEnglish}), "Error", ""), "Fehler");
    ResetLanguageSectionCache();
}

TEST(LanguageDefaults, MissingKeysFallBackToTheBuiltInTexts) {
    const std::string table = Table({kEnglish, kGerman});
    EXPECT_EQ(TextFor(7, table, "Error", BuiltInLanguageText("Error")), "Fehler");
    // The German section has no s1, so the built-in text passed as the default is returned.
    EXPECT_EQ(TextFor(7, table, "s1", BuiltInLanguageText("s1")), "Extracting Files...");
    EXPECT_EQ(TextFor(7, table, "s8", BuiltInLanguageText("s8")),
              "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue");
    for (const char* key : {"s0", "s2", "s3", "s4", "s5", "s6", "s7", "s10", "s11", "s12", "BtnText", "Attention",
                            "Confirm"})
        EXPECT_NE(BuiltInLanguageText(key), "") << key;
    EXPECT_EQ(BuiltInLanguageText("s9"), "");  // there is no such key
    ResetLanguageSectionCache();
}

TEST(LanguageSectionValue, KeysDoNotCollideAndBlanksFollowTheRules) {
    std::string section = Section("English", "s10=ten\x01 s1 =one\x01" "S2= two\x01" "s3=\x01");
    struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"s1", "one"},       // not the value of s10; blank after the delimiter and before "=" ignored
        {"s10", "ten"},
        {"s2", " two"},      // a capital S is found; the blank after "=" belongs to the value
        {"s3", ""},          // present but empty: the empty text, not the default
        {"s4", "default"},   // missing
        {"s1=", "one"},      // no second "=" is added
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageSectionValue(section, c.key, "default"), c.expected) << c.key;
}

TEST(LanguageNameForId, DigitsAnywhereFirstEntryWins) {
    struct {
        int id;
        const char* name;
    } cases[] = {{7, "GERMAN"}, {9, "ENGLISH"}, {26, "CROATIAN"}, {52, "CHINESE(SIMPLIFIED)"},
                 {43, "DUTCH(STANDARD)"}, {104, "DUTCH(STANDARD)"}, {46, "PORTUGUESE(BRAZIL)"},
                 {67, "DUTCH(FLEMISH)"}, {98, "SERBIAN(CYRILIC)"}, {2052, "CHINESE(SIMPLIFIED)"},
                 {3098, "SERBIAN(CYRILIC)"}, {99, ""}, {0, ""}};
    // Ids not listed, such as 99 and 0, give the empty name, and several ids share one name: 43
    // and 104 both give DUTCH(STANDARD).
    for (const auto& c : cases) EXPECT_EQ(LanguageNameForId(c.id), c.name) << c.id;
    // The expected values match the low bits of the id: 0x0407 gives 7, and 0x0C0A gives 0x0A,
    // which is 10.
    EXPECT_EQ(PrimaryLanguageIdOf(0x0407), 7);
    EXPECT_EQ(PrimaryLanguageIdOf(0x0C0A), 10);
    EXPECT_EQ(PrimaryLanguageIdOf(0x10000), 9);  // low 16 bits 0: English
}

TEST(LanguageFile, BarsKeepBlanksAndALoneBarIsEmpty) {
    // The bars around a value are removed and the blanks inside them kept; nothing between the
    // bars, or no text at all, gives the default.
    EXPECT_EQ(LanguageFileValue("| Not Found! |", "d"), " Not Found! ");
    EXPECT_EQ(LanguageFileValue("|", "d"), "d");
    EXPECT_EQ(LanguageFileValue("||", "d"), "d");
    EXPECT_EQ(LanguageFileValue("plain", "d"), "plain");
    EXPECT_EQ(LanguageFileValue("", "d"), "d");
    // A backslash is added only when the folder lacks one, so both spellings name the same file.
    EXPECT_EQ(LanguageFilePathIn("C:\\Apps\\"), "C:\\Apps\\HELP\\English\\Vellum.language.ini");
    EXPECT_EQ(LanguageFilePathIn("C:\\Apps"), "C:\\Apps\\HELP\\English\\Vellum.language.ini");
}
