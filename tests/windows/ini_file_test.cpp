// INI values through the profile API, in files of a scratch folder.
#include "foundation/ini_file_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/file_text.h"
#include "test_support.h"

namespace {

TEST(IniFileTest, WriteThenRead) {
    TestFolder folder;
    const std::string ini = folder.File("settings.ini");
    EXPECT_TRUE(WriteIniString(ini, "AutoUpdate", "URL", "http://127.0.0.1/upd.ini"));
    EXPECT_TRUE(WriteIniInt(ini, "AutoUpdate", "ProbeSecondsInterval", 86400));
    EXPECT_TRUE(WriteIniInt(ini, "AutoUpdate", "Negative", -5));
    // 9000000000 is beyond a 32-bit int, so this write and the matching read below check that the
    // value travels whole.
    EXPECT_TRUE(WriteIniInt(ini, "AutoUpdate", "Large", 9000000000));

    const std::string text = FileText(ini);
    EXPECT_NE(text.find("[AutoUpdate]"), std::string::npos) << text;
    EXPECT_NE(text.find("Negative=-5"), std::string::npos) << text;

    EXPECT_EQ(ReadIniString(ini, "AutoUpdate", "URL", "def"), "http://127.0.0.1/upd.ini");
    // Section and key names match in any case.
    EXPECT_EQ(ReadIniString(ini, "autoupdate", "url", "def"), "http://127.0.0.1/upd.ini");
    EXPECT_EQ(ReadIniInt(ini, "AutoUpdate", "ProbeSecondsInterval", 0), 86400);
    EXPECT_EQ(ReadIniInt(ini, "AutoUpdate", "Negative", 0), -5);
    EXPECT_EQ(ReadIniInt(ini, "AutoUpdate", "Large", 0), 9000000000);

    // Writing again replaces the value.
    EXPECT_TRUE(WriteIniString(ini, "AutoUpdate", "URL", "C:\\Updates"));
    EXPECT_EQ(ReadIniString(ini, "AutoUpdate", "URL", "def"), "C:\\Updates");
}

TEST(IniFileTest, DefaultsForWhatIsNotThere) {
    TestFolder folder;
    const std::string ini = folder.File("defaults.ini");
    ASSERT_TRUE(WriteIniString(ini, "S", "Text", "abc"));
    // Stored as text, so the integer reads below see exactly "12abc".
    ASSERT_TRUE(WriteIniString(ini, "S", "Number", "12abc"));
    ASSERT_TRUE(WriteIniString(ini, "S", "Empty", ""));

    EXPECT_EQ(ReadIniString(ini, "S", "Missing", "def"), "def");
    EXPECT_EQ(ReadIniString(ini, "Other", "Text", "def"), "def");
    // An empty section name matches no section.
    EXPECT_EQ(ReadIniString(ini, "", "Text", "def"), "def");
    // An empty value gives the default.
    EXPECT_EQ(ReadIniString(ini, "S", "Empty", "def"), "def");
    // A file that does not exist reads as the default rather than failing.
    EXPECT_EQ(ReadIniString(folder.File("none.ini"), "S", "Text", "def"), "def");

    // Trailing letters make the whole value unreadable as a number: "12abc" gives the default 7,
    // not 12.
    EXPECT_EQ(ReadIniInt(ini, "S", "Number", 7), 7);
    EXPECT_EQ(ReadIniInt(ini, "S", "Text", -1), -1);
    EXPECT_EQ(ReadIniInt(ini, "S", "Missing", 255), 255);
    EXPECT_EQ(ReadIniInt(ini, "", "Number", 3), 3);
}

TEST(IniFileTest, LongValuesAreCutAt10240Characters) {
    TestFolder folder;
    const std::string ini = folder.File("long.ini");
    ASSERT_TRUE(WriteIniString(ini, "S", "Long", std::string(12000, 'x')));
    // The 12000-character value is written, but only its first 10240 characters come back.
    EXPECT_EQ(ReadIniString(ini, "S", "Long", "def"), std::string(10240, 'x'));
}

TEST(IniFileTest, WriteFailsWhereNoFileCanBe) {
    TestFolder folder;
    // The subfolders do not exist in the scratch folder, so both writes must report false.
    EXPECT_FALSE(WriteIniString(folder.File("no\\such\\folder.ini"), "S", "K", "v"));
    EXPECT_FALSE(WriteIniInt(folder.File("no\\such\\folder.ini"), "S", "K", 1));
}

}  // namespace
