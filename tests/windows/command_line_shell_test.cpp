// The switches of a real process: the test program starts itself with a command line and,
// in that child, reports what it reads through the debug output.
#include "foundation/command_line_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/debug_output_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/text_utils.h"
#include "test_support.h"

namespace {

constexpr char kChildSwitch[] = "/VellumSwitchReport=";

// Runs before the tests: a child started with the report switch prints and ends at once.
const bool g_isReportChild = [] {
    if (GetSwitch(kChildSwitch, "") != "1") return false;
    DebugWrite("RAW=" + RawCommandLine() + "<");
    DebugWrite("PARAMS=" + CommandLineParams() + "<");
    DebugWrite("OriginExe=" + GetSwitch("/OriginExe=", "none") + "<");
    DebugWrite("TH_ID=" + IntText(GetSwitchInt("TH_ID", -1)) + "<");
    DebugWrite("SpanCdLvl=" + IntText(GetSwitchInt("/SpanCdLvl=", 1)) + "<");
    DebugWrite("WAIT=" + IntText(GetSwitchInt("/WAIT=", 0)) + "<");
    DebugWrite("hide=" + BoolText(HasSwitch("/hide")) + "<");
    DebugWrite("hid=" + BoolText(HasSwitch("/hid")) + "<");
    ExitProcess(0);
}();

std::string Reported(const ProcessResult& run, const std::string& key) {
    // Each report is a line of its own; the key may also occur inside the RAW line.
    return TextBefore(TextAfter("\n" + run.Output, "\n" + key + "="), "<\r\n", "<not reported>");
}

TEST(CommandLineShellTest, OwnSwitchesOfAStartedProcess) {
    ASSERT_FALSE(g_isReportChild);
    const std::string arguments = std::string(kChildSwitch) +
                                  "1 /OriginExe=\"C:\\Program Files\\Acme\\setup.exe\" /TH_ID = 7 "
                                  "/WAIT=x /hide /TH_ID=8";
    const ProcessResult run = RunAndCapture(OwnExePath(), arguments);
    ASSERT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_EQ(Reported(run, "RAW"), "\"" + OwnExePath() + "\" " + arguments);
    EXPECT_EQ(Reported(run, "PARAMS"), arguments);
    EXPECT_EQ(Reported(run, "OriginExe"), "C:\\Program Files\\Acme\\setup.exe");
    EXPECT_EQ(Reported(run, "TH_ID"), "7");
    EXPECT_EQ(Reported(run, "SpanCdLvl"), "1");
    EXPECT_EQ(Reported(run, "WAIT"), "0");
    EXPECT_EQ(Reported(run, "hide"), "TRUE");
    EXPECT_EQ(Reported(run, "hid"), "FALSE");
}

TEST(CommandLineShellTest, ThisProcess) {
    // ctest starts each test with at least its filter; the program's name is never a parameter.
    const std::string params = CommandLineParams();
    EXPECT_EQ(PosCI("windows_tests.exe", params), 0) << params;
    EXPECT_EQ(Trim(params), params);
    EXPECT_NE(PosCI("windows_tests", RawCommandLine()), 0) << RawCommandLine();
    EXPECT_EQ(GetSwitch("/NoSuchSwitch=", "def"), "def");
    EXPECT_EQ(GetSwitchInt("/NoSuchSwitch=", 42), 42);
    EXPECT_FALSE(HasSwitch("/NoSuchSwitch"));
}

}  // namespace
