// The reference engine's instruction file: what it takes and what it refuses.
#include <gtest/gtest.h>

#include "engine_instructions.h"

// The sample mixes a ';' comment line, CRLF endings, spaces around '=' and two Settings.*
// sections. The parser returns "" on success.
TEST(EngineInstructionsTest, ReadsEverySectionIncludingTheAgentSettings) {
    EngineInstructions in;
    ASSERT_EQ(ParseEngineInstructions("; sample\r\n"
                                      "[Engine]\r\nTargetFolder = %ProgramFiles%\\Sample\r\nExitCode=3\r\n"
                                      "DialogMilliseconds=1500\r\nRemoveAtom=0\r\nReport=C:\\r.txt\r\n"
                                      "[Files]\r\n1=SampleApp.exe\r\n2=readme.txt\r\n3=\r\n"
                                      "[Agent]\r\nFile=agent.exe\r\nSettingsFile=update.ini\r\n"
                                      "[Settings.AutoUpdate]\r\nUpdateURL=http://127.0.0.1/x\r\nDays=7\r\n"
                                      "[Settings.MsgBox]\r\nFontName=Tahoma\r\n",
                                      in),
              "");
    EXPECT_EQ(in.TargetFolder, "%ProgramFiles%\\Sample");
    EXPECT_EQ(in.ExitCode, 3);
    EXPECT_EQ(in.DialogMilliseconds, 1500);
    // RemoveAtom=0 reads as false.
    EXPECT_FALSE(in.RemoveAtom);
    EXPECT_EQ(in.ReportPath, "C:\\r.txt");
    // The entry "3=" has an empty value and is left out of Files.
    EXPECT_EQ(in.Files, (std::vector<std::string>{"SampleApp.exe", "readme.txt"}));
    EXPECT_EQ(in.AgentFile, "agent.exe");
    EXPECT_EQ(in.AgentSettingsFile, "update.ini");
    // Settings.* sections are kept in their order with the prefix removed. Keys keep their order
    // too, so Days is at index 1, after UpdateURL.
    ASSERT_EQ(in.AgentSettings.size(), 2u);
    EXPECT_EQ(in.AgentSettings[0].first, "AutoUpdate");
    EXPECT_EQ(in.AgentSettings[0].second[1], (std::pair<std::string, std::string>{"Days", "7"}));
    EXPECT_EQ(in.AgentSettings[1].first, "MsgBox");
}

// Each refused input yields exactly one message. Lines are counted from 1, and a bare LF ends a
// line.
TEST(EngineInstructionsTest, RefusesWhatItCannotCarryOut) {
    struct Case {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"[Files]\n1=a.txt\n", "[Engine] TargetFolder is missing"},
        {"[Engine]\nTargetFolder=C:\\x\nExitCode=three\n", "line 3: ExitCode is not a number"},
        {"[Engine\nTargetFolder=C:\\x\n", "line 1: section without \"]\""},
        {"[Engine]\nTargetFolder\n", "line 2: no \"=\""},
        {"[Engine]\nTargetFolder=C:\\x\n[Agent]\nFile=agent.exe\n", "[Agent] File is given without SettingsFile"},
    };
    for (const auto& c : cases) {
        // A fresh EngineInstructions for every case, so no case sees fields left by another.
        EngineInstructions in;
        EXPECT_EQ(ParseEngineInstructions(c.Text, in), c.Error) << c.Text;
    }
}
