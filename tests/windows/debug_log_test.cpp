// The run log beside the running program: X_windows_tests.log next to windows_tests.exe.
#include "foundation/debug_log_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/binary_file.h"
#include "foundation/date_time.h"
#include "foundation/date_time_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"

namespace {

// Returns "<missing>" rather than empty text when the file cannot be read, so a failed comparison
// shows why it failed.
std::string Contents(const std::string& path) {
    std::string text;
    return ReadWholeFile(path, text) ? text : "<missing>";
}

// Any attributes count as existing, so a folder with the log's name would also count.
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Starts and ends each test without a run log and with the switch off.
class DebugLogTest : public testing::Test {
protected:
    // Deleting the log first means every later check sees only this test's own lines.
    void SetUp() override {
        DeleteFileA(LogFilePath().c_str());
        SetRunLogSwitch(false);
    }
    void TearDown() override {
        SetRunLogSwitch(false);
        // Restores the three-blank indent, because the first test below changes it and the append
        // test expects "   one".
        SetLogIndent("   ");
        DeleteFileA(LogFilePath().c_str());
    }
};

TEST_F(DebugLogTest, PathBesideTheProgram) {
    const std::string exe = OwnExePath();
    EXPECT_EQ(LogFilePath(), exe.substr(0, exe.rfind('\\') + 1) + "X_windows_tests.log");
}

TEST_F(DebugLogTest, NothingWhileTheSwitchIsOff) {
    EXPECT_FALSE(RunLogSwitch());
    LogLine("=== START === should not appear");
    EXPECT_FALSE(Exists(LogFilePath()));
}

TEST_F(DebugLogTest, LinesCarryStampThreadAndIndent) {
    SetRunLogSwitch(true);
    const int64_t before = LocalTimeNow();
    LogLine("=== START === C:\\setup.exe");
    SetLogIndent(" X ");
    LogLine("");
    const int64_t after = LocalTimeNow();

    const std::string thread = PadLeft(IntText(GetCurrentThreadId()), 5);
    const std::string text = Contents(LogFilePath());
    // The first line keeps its CR LF, so the comparison after the 17-character stamp covers the
    // line end too.
    const std::string first = TextBefore(text, "\r\n") + "\r\n";
    const std::string second = TextAfter(text, "\r\n");

    // The stamp is the local time of the write with the user's separators.
    const std::string stamp = first.substr(0, 17);
    // The write happened somewhere between before and after, so each value in that span is
    // formatted, and any match passes.
    bool stampInRange = false;
    for (int64_t t = before; t <= after; ++t)
        stampInRange = stampInRange ||
                       stamp == LogStampText(t, UserDateSeparator(), UserTimeSeparator());
    EXPECT_TRUE(stampInRange) << stamp;
    EXPECT_EQ(first.substr(17), " " + thread + "   === START === C:\\setup.exe\r\n");
    // An empty message: stamp, blank, thread id and indent only.
    ASSERT_EQ(second.size(), 17u + 1 + 5 + 3 + 2) << second;
    EXPECT_EQ(second.substr(17), " " + thread + " X \r\n");
}

TEST_F(DebugLogTest, AppendsWhileOthersHaveTheFileOpen) {
    SetRunLogSwitch(true);
    LogLine("one");
    // The reader shares reading and writing, and LogLine must still append while this handle is
    // held.
    UniqueHandle reader(CreateFileA(LogFilePath().c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    ASSERT_NE(reader.Get(), INVALID_HANDLE_VALUE);
    LogLine("two");
    // Closing the reader here checks that the third line is appended once no other handle is open.
    reader.Reset();
    LogLine("three");
    const std::string text = Contents(LogFilePath());
    const size_t one = text.find("   one\r\n");
    const size_t two = text.find("   two\r\n");
    const size_t three = text.find("   three\r\n");
    ASSERT_NE(one, std::string::npos) << text;
    ASSERT_NE(two, std::string::npos) << text;
    ASSERT_NE(three, std::string::npos) << text;
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    // Three lines of 28 fixed characters plus the messages "one", "two" and "three" give 84 + 11 =
    // 95 bytes.
    EXPECT_EQ(text.size(), 3 * (17u + 1 + 5 + 3 + 2) + 3 + 3 + 5);
}

}  // namespace
