/*
 * Tests the text helpers for a run log and a viewer: deriving the log path from the program path,
 * formatting one log line, turning every line end into CR LF, cutting text into fixed-size pieces,
 * and composing an exception line.
 */
#include "foundation/debug_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DebugTextTest, RunLogPaths) {
    struct Case {
        std::string exe, log;
    };
    // The log sits beside the program as "X_" plus the file name, with its last extension, if any,
    // replaced by ".log". A dot in a folder name is not an extension, either slash separates
    // folders, and "X_" is added even when the name already starts with it.
    const std::vector<Case> cases = {
        {"C:\\Program Files\\Acme\\setup.exe", "C:\\Program Files\\Acme\\X_setup.log"},
        {"C:\\Acme\\X_setup.exe", "C:\\Acme\\X_setup.log"},
        // The prefix is compared with case.
        {"C:\\Acme\\x_setup.exe", "C:\\Acme\\X_x_setup.log"},
        {"C:\\Acme\\agent", "C:\\Acme\\X_agent.log"},
        {"C:\\Acme.d\\agent.v2.exe", "C:\\Acme.d\\X_agent.v2.log"},
        {"setup.exe", "X_setup.log"},
        {"Z:/tmp/run/setup.exe", "Z:/tmp/run/X_setup.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunLogPathFor(c.exe), c.log) << c.exe;
}

TEST(DebugTextTest, RunLogLines) {
    // The process number follows one blank, right-aligned in five columns, then the marker and
    // message, then CR LF; 4294967295 is wider than five and is not cut.
    EXPECT_EQ(RunLogLineText("07/03/24 09:05:04", 812, "   ", "=== START === C:\\a.exe"),
              "07/03/24 09:05:04   812   === START === C:\\a.exe\r\n");
    EXPECT_EQ(RunLogLineText("07/03/24 09:05:04", 812, " X ", ""),
              "07/03/24 09:05:04   812 X \r\n");
    EXPECT_EQ(RunLogLineText("s", 7, "", "m"), "s     7m\r\n");
    EXPECT_EQ(RunLogLineText("s", 12345, "|", "m"), "s 12345|m\r\n");
    EXPECT_EQ(RunLogLineText("s", 4294967295u, "|", "m"), "s 4294967295|m\r\n");
}

TEST(DebugTextTest, LineEnds) {
    struct Case {
        std::string text, expected;
    };
    // A lone CR, a lone LF and a CR LF pair each become one CR LF, so LF then CR counts as two
    // line ends.
    const std::vector<Case> cases = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\r\r\n\nb\n", "a\r\n\r\n\r\nb\r\n"},
        {"no line end", "no line end"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLineEnds(c.text), c.expected);
}

TEST(DebugTextTest, ViewerPieces) {
    // 300 characters plus CR LF in pieces of 128: 128, 128, then the last 44 with the line end,
    // and joining them gives the line back.
    const std::string line = std::string(300, 'x') + "\r\n";
    const std::vector<std::string> pieces = SplitViewerPieces(line);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 128u);
    EXPECT_EQ(pieces[1].size(), 128u);
    EXPECT_EQ(pieces[2], std::string(44, 'x') + "\r\n");
    EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], line);

    EXPECT_EQ(SplitViewerPieces(std::string(128, 'a')).size(), 1u);
    EXPECT_EQ(SplitViewerPieces(std::string(129, 'a')).size(), 2u);
    EXPECT_EQ(SplitViewerPieces("\r\n"), std::vector<std::string>{"\r\n"});
    EXPECT_TRUE(SplitViewerPieces("").empty());
    EXPECT_EQ(SplitViewerPieces("abcde", 2), (std::vector<std::string>{"ab", "cd", "e"}));
    // A piece size of 0 gives one-character pieces.
    EXPECT_EQ(SplitViewerPieces("abc", 0), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(DebugTextTest, ExceptionLines) {
    // The routine name gets "()" and the parts are joined with " --- "; an empty middle part is
    // left out.
    EXPECT_EQ(DebugExceptionText("YieldX", "", "Access violation"),
              " --- YieldX() --- Access violation");
    EXPECT_EQ(DebugExceptionText("Utils.GetExeVersion", "C:\\a.exe", "no version"),
              " --- Utils.GetExeVersion() --- C:\\a.exe --- no version");
}

}  // namespace
