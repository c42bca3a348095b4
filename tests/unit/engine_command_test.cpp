// The engine's command line, the switch removal and the temporary-drive question.
#include <gtest/gtest.h>

#include "lang/language_defaults.h"
#include "setup/engine_command.h"
#include "setup/temp_space.h"

// The switch text is matched with letter case counting, and only its first occurrence is cut, from
// its slash up to but not including the next "/". With no later "/" the cut runs to the end,
// leaving the blank before it.
TEST(RemoveSwitch, CutsFromItsSlashToTheNextSlash) {
    struct Case {
        const char* Line;
        const char* Switch;
        const char* Expected;
    } cases[] = {
        {"a /SpanCdLvl=2 /q", "/SpanCdLvl=", "a /q"},
        {"a /q /SpanCdLvl=2", "/SpanCdLvl=", "a /q "},
        {"a /SpanDiskFName1=E:/dir/s.001 /q", "/SpanDiskFName1=", "a /dir/s.001 /q"},  // cut at the value's "/"
        {"a /spancdlvl=2 /q", "/SpanCdLvl=", "a /spancdlvl=2 /q"},  // letter case counts
        {"a /SpanCdLvl=1 /SpanCdLvl=2", "/SpanCdLvl=", "a /SpanCdLvl=2"},  // the first only
        {"a /q", "/SpanCdLvl=", "a /q"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveSwitch(c.Line, c.Switch), c.Expected) << c.Line;
}

// The text before "*" in the run name is the program: it is joined to the working folder with one
// backslash and quoted. After it come the extra text with its span switches removed, the run
// name's text after "*", /TH_ID=, /OriginExe= unless the extra text already has one, and
// /AutoUpdateProg when the last field is true.
TEST(EngineCommandLine, BuildsTheAgreedLine) {
    struct Case {
        const char* Why;
        EngineCommandInput Input;
        const char* Expected;
    } cases[] = {
        {"plain", {"Engine.exe*", "", "C:\\TEMP\\SETUP_1\\", "_42", "D:\\setup.exe", false},
         "\"C:\\TEMP\\SETUP_1\\Engine.exe\" /TH_ID=_42 /OriginExe=\"D:\\setup.exe\""},
        {"launcher switch before the run name's switch",
         {"Engine.exe* /S", "/lang=de", "C:\\W", "_7", "D:\\s.exe", false},
         "\"C:\\W\\Engine.exe\" /lang=de /S /TH_ID=_7 /OriginExe=\"D:\\s.exe\""},
        {"own /OriginExe= passed on, no second one",
         {"Engine.exe*", "/OriginExe=\"E:\\first.exe\"", "C:\\W\\", "_7", "D:\\s.exe", false},
         "\"C:\\W\\Engine.exe\" /OriginExe=\"E:\\first.exe\" /TH_ID=_7"},
        {"span switches removed, a value with \"/\" cut there",
         {"Engine.exe*", "/SpanCdLvl=2 /SpanDiskFName1=E:/s.exe.001 /q", "C:\\W", "_7", "D:\\s.exe", false},
         "\"C:\\W\\Engine.exe\" /s.exe.001 /q /TH_ID=_7 /OriginExe=\"D:\\s.exe\""},
        {"update agent", {"Engine.exe*", "", "C:\\W", "_9", "C:\\P\\agent.exe", true},
         "\"C:\\W\\Engine.exe\" /TH_ID=_9 /OriginExe=\"C:\\P\\agent.exe\" /AutoUpdateProg"},
        {"a folder with blanks is one program, not \"C:\\Users\\John\"",
         {"Engine.exe*", "", "C:\\Users\\John Smith\\Temp\\SETUP_1", "_3", "D:\\s.exe", false},
         "\"C:\\Users\\John Smith\\Temp\\SETUP_1\\Engine.exe\" /TH_ID=_3 /OriginExe=\"D:\\s.exe\""},
        {"blanks around the extra text trimmed", {" Engine.exe * ", "  /x  ", "C:\\W", "_1", "D:\\s.exe", false},
         "\"C:\\W\\Engine.exe\" /x /TH_ID=_1 /OriginExe=\"D:\\s.exe\""},
    };
    for (const auto& c : cases) EXPECT_EQ(EngineCommandLine(c.Input), c.Expected) << c.Why;
}

// Decimals follow the byte count, not the rounded value. Below 1 MB there are three, so 1048575
// shows as "1.000", up to 10 MB there are two, and above that one. Negative counts show as
// "0.000".
TEST(FormatMegabytes, DecimalsFollowTheSize) {
    struct Case {
        double Bytes;
        const char* Text;
    } cases[] = {{0, "0.000"},        {-5, "0.000"},         {524288, "0.500"},         {1048576, "1.00"},
                 {10485760, "10.00"}, {10485761, "10.0"}, {157286400, "150.0"}, {1048575, "1.000"}};
    for (const auto& c : cases) EXPECT_EQ(FormatMegabytes(c.Bytes), c.Text) << c.Bytes;
}

TEST(TempSpaceQuestion, AsksWithS3WhenShortS2WhenConfirmingAndNotOtherwise) {
    // The expected strings are the built-in language defaults for each key.
    auto text = [](const std::string& key) { return BuiltInLanguageText(key); };
    // The drive letter comes from the path's first character, in upper case, and both amounts are
    // shown in MB after <T>.
    EXPECT_EQ(TempSpaceQuestion("c:\\temp\\SETUP_1", 1048576.0 * 300, 1048576.0 * 200, false, text),
              "Limited Free Space on your Temp Drive! (C:)<P>"
              "<P>Estimated space required on your Temp drive is: <T>  300.0 MB<P>"
              "Free space available on your Temp drive is: <T>  200.0 MB<P>"
              "<P>Continue with Setup?<P>");
    EXPECT_EQ(TempSpaceQuestion("D:\\t", 5 * 1048576.0, 5 * 1048576.0, true, text).substr(0, 47),
              "Limited Free Space on your Temp Drive! (D:)<P><");  // equal counts as short
    // With enough free space and confirmation asked for, the other text is used.
    EXPECT_EQ(TempSpaceQuestion("D:\\t", 1048576.0, 8 * 1048576.0, true, text).substr(0, 58),
              "Vellum will extract files to your Temp Drive (D:)<P><P>Est");
    // Enough free space and no confirmation asked gives no question at all.
    EXPECT_EQ(TempSpaceQuestion("D:\\t", 1048576.0, 8 * 1048576.0, false, text), "");
}
