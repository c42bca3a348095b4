#include "foundation/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, SwitchValues) {
    struct Case {
        std::string params, name, expected;
    };
    const std::string engine = "/OriginExe=C:\\Program Files\\x.exe /TH_ID=7";
    const std::vector<Case> cases = {
        // A value runs to the next " /" and may hold blanks.
        {engine, "OriginExe", "C:\\Program Files\\x.exe"},
        {engine, "TH_ID", "7"},
        // The name may be written with its slash and equals sign, in any case.
        {engine, "/OriginExe=", "C:\\Program Files\\x.exe"},
        {engine, "/th_id", "7"},
        {engine, "  /TH_ID=  ", "7"},
        // Quotes are dropped before the lookup.
        {"/OriginExe=\"C:\\Program Files\\x.exe\" /hide", "OriginExe", "C:\\Program Files\\x.exe"},
        // The first of two wins.
        {"/WAIT=3 /WAIT=9", "WAIT", "3"},
        // One blank on either side of "=".
        {"/TH_ID = 7 /hide", "TH_ID", "7"},
        {"/a=1 /TH_ID =12", "TH_ID", "12"},
        // Values are trimmed; empty values and missing switches give the default.
        {"/SleepX=  42   /x=1", "SleepX", "42"},
        {"/SleepX= /x=1", "SleepX", "def"},
        {"/x=1", "SleepX", "def"},
        {"", "SleepX", "def"},
        // A switch must start a word: "/ID=" inside "/TH_ID=" is not it.
        {"/TH_ID=7", "ID", "def"},
        {"/TH_ID=7", "H_ID", "def"},
        // Dash switches.
        {"-log=c:\\a.txt -v=2", "-log", "c:\\a.txt"},
        {"-log=c:\\a.txt -v=2", "-V", "2"},
        {"-log=c:\\a.txt -v=2", "log", "def"},
        // A slash inside a value that is not after a blank belongs to the value.
        {"/WM_MSG=12:34 /url=http://a/b/c", "url", "http://a/b/c"},
        {"/WM_MSG=12:34 /url=http://a/b/c", "WM_MSG", "12:34"},
        // A name that is only switch characters finds nothing.
        {"/=5", "/", "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.params + "] " + c.name);
        EXPECT_EQ(SwitchValue(c.params, c.name, "def"), c.expected);
    }
}

TEST(CommandLineTest, SwitchNumbers) {
    EXPECT_EQ(SwitchInt("/SpanCdLvl=2 /hide", "/SpanCdLvl=", 1), 2);
    EXPECT_EQ(SwitchInt("/STOP=-5", "STOP", -1), -5);
    EXPECT_EQ(SwitchInt("/STOP=five", "STOP", -1), -1);
    EXPECT_EQ(SwitchInt("/STOP=5x", "STOP", -1), -1);
    EXPECT_EQ(SwitchInt("/hide", "STOP", -1), -1);
    EXPECT_EQ(SwitchInt("/DELAY=86400000000", "DELAY", 0), int64_t{86400000000});
}

TEST(CommandLineTest, BareWords) {
    struct Case {
        std::string params, word;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"/hide", "/hide", true},
        {"/x=1 /HIDE /y=2", "/hide", true},
        {"/x=1 /hide", " /Hide ", true},
        {"/hidden", "/hide", false},
        {"/hide=1", "/hide", false},
        {"", "/hide", false},
        {"/hide", "", false},
        {"/AutoUpdateProg /TH_ID=3", "/AutoUpdateProg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.params + "] [" + c.word + "]");
        EXPECT_EQ(HasSwitchWord(c.params, c.word), c.expected);
    }
}

TEST(CommandLineTest, ParamsWithoutProgramName) {
    struct Case {
        std::string commandLine, path, expected;
    };
    const std::string path = "C:\\Temp\\Setup.exe";
    const std::vector<Case> cases = {
        {"\"C:\\Temp\\Setup.exe\" /hide /x=1", path, "/hide /x=1"},
        {"\"c:\\temp\\SETUP.EXE\"  /hide ", path, "/hide"},
        {"C:\\Temp\\Setup.exe /hide", path, "/hide"},
        {"setup.exe /SpanCdLvl=2", path, "/SpanCdLvl=2"},
        // Nothing but the program.
        {"\"C:\\Temp\\Setup.exe\"", path, ""},
        {"C:\\Temp\\Setup.exe", path, ""},
        // A lone character left over counts as nothing.
        {"C:\\Temp\\Setup.exe x", path, ""},
        {"\"C:\\Temp\\Setup.exe\" x", path, ""},
        {"C:\\Temp\\Setup.exe xy", path, "xy"},
        // Whatever stands before the name goes with it.
        {"run C:\\Temp\\Setup.exe /a", path, "/a"},
        {"C:\\PROGRA~1\\SETUP~1.EXE /a", "C:\\PROGRA~1\\SETUP~1.EXE", "/a"},
        // Started under another name (a short name): neither the name nor the path occurs,
        // so nothing is dropped.
        {" SETUP~1 /a ", path, "SETUP~1 /a"},
        {"  /a /b ", "", "/a /b"},
        // Quoted program followed by quoted arguments.
        {"\"C:\\Temp\\Setup.exe\" /OriginExe=\"C:\\A B\\s.exe\"", path,
         "/OriginExe=\"C:\\A B\\s.exe\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.commandLine + "]");
        EXPECT_EQ(CommandLineParamsOf(c.commandLine, c.path), c.expected);
    }
}

}  // namespace
