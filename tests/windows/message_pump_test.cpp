// The message pump, window facts and standard folders on the real system.
#include "foundation/message_pump_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "child_process.h"
#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/window_info_win32.h"

namespace {

// INVALID_FILE_ATTRIBUTES marks a missing path, so only an existing directory gives true.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// A nonzero step is kept as given; step 0 takes a tenth of the duration held to 1..25, so 249
// gives 24, 250 and 300 give 25, and 9, 0 or -40 give 1.
TEST(MessagePumpTest, AutomaticStepIsATenthClampedTo1To25) {
    struct Case {
        unsigned step;
        int64_t duration;
        unsigned expected;
    };
    const std::vector<Case> cases = {
        {0, 300, 25}, {0, 50, 5},  {0, 250, 25}, {0, 249, 24}, {0, 2, 1},
        {0, 9, 1},    {0, 0, 1},   {0, -40, 1},  {0, 1000000, 25},
        {7, 300, 7},  {100, 5, 100}, {1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " / " + std::to_string(c.duration));
        EXPECT_EQ(YieldStep(c.step, c.duration), c.expected);
    }
}

TEST(MessagePumpTest, MilliClockCountsMilliseconds) {
    const int64_t first = MilliClock();
    Sleep(200);
    const int64_t second = MilliClock();
    // Loose bounds: they only tell milliseconds from counter ticks or seconds.
    EXPECT_GE(second - first, 150);
    EXPECT_LT(second - first, 5000);
}

// Both posted counting messages must be dispatched, and the call must not return before 100 ms
// have passed.
TEST(MessagePumpTest, YieldXDispatchesPendingMessagesAndLastsItsDuration) {
    TestWindow window("Pumped", false);
    const int before = TestWindow::CountedMessages();
    PostMessageA(window.Handle(), TestWindow::CountMessage(), 0, 0);
    PostMessageA(window.Handle(), TestWindow::CountMessage(), 0, 0);
    const int64_t start = MilliClock();
    YieldX(0, 100);
    EXPECT_GE(MilliClock() - start, 100);
    EXPECT_EQ(TestWindow::CountedMessages(), before + 2);
}

TEST(MessagePumpTest, YieldXWithNoDurationStillPumpsOnce) {
    TestWindow window("Pumped once", false);
    const int before = TestWindow::CountedMessages();
    PostMessageA(window.Handle(), TestWindow::CountMessage(), 0, 0);
    // A zero duration must still dispatch the one queued message.
    YieldX(0, 0);
    EXPECT_EQ(TestWindow::CountedMessages(), before + 1);
}

TEST(MessagePumpTest, ProcessMessagesLeavesTheQuitMessageForTheLoop) {
    TestWindow window("Before quit", false);
    const int before = TestWindow::CountedMessages();
    PostMessageA(window.Handle(), TestWindow::CountMessage(), 0, 0);
    // Quit is posted after the counting message, so ProcessMessages must dispatch that one and
    // leave WM_QUIT queued with its code 42.
    PostQuitMessage(42);
    ProcessMessages(0);
    EXPECT_EQ(TestWindow::CountedMessages(), before + 1);
    MSG message{};
    // Peeking for WM_QUIT alone shows the quit message is still waiting in the queue.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 42u);
}

// bottom is owned by middle, which is owned by top, so the chain from either ends at top, and an
// unowned window is its own top owner.
TEST(WindowInfoTest, ClassCaptionAndOwnerChain) {
    TestWindow top("Top caption", false, nullptr, "VellumInfoClass");
    TestWindow middle("", false, top.Handle());
    TestWindow bottom("Bottom", false, middle.Handle());
    EXPECT_EQ(WindowClassName(top.Handle()), "VellumInfoClass");
    EXPECT_EQ(WindowCaption(top.Handle()), "Top caption");
    EXPECT_EQ(WindowCaption(middle.Handle()), "");
    EXPECT_EQ(TopOwnerWindow(bottom.Handle()), top.Handle());
    EXPECT_EQ(TopOwnerWindow(middle.Handle()), top.Handle());
    EXPECT_EQ(TopOwnerWindow(top.Handle()), top.Handle());
    // Null handles give null or empty results instead of failing.
    EXPECT_EQ(TopOwnerWindow(nullptr), nullptr);
    EXPECT_EQ(WindowClassName(nullptr), "");
    EXPECT_EQ(WindowCaption(nullptr), "");
}

// 3000 characters in, 1023 out: the caption is read into a limited buffer.
TEST(WindowInfoTest, LongCaptionIsCutTo1023Characters) {
    TestWindow window(std::string(3000, 'c'), false);
    EXPECT_EQ(WindowCaption(window.Handle()), std::string(1023, 'c'));
}

TEST(SystemFoldersTest, OwnFolderHoldsTheRunningProgram) {
    const std::string own = OwnExePath();
    // OwnFolder(true) ends in a backslash, so adding the file name rebuilds the full program path.
    EXPECT_EQ(OwnFolder(true) + FileNameOf(own), own);
    EXPECT_EQ(OwnFolder(false) + "\\", OwnFolder(true));
    EXPECT_TRUE(IsFolder(OwnFolder(false)));
}

TEST(SystemFoldersTest, SystemFoldersExistAndComeWithOrWithoutSeparator) {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    // GetTempPathA returns the length without the terminator, and its path already ends in a
    // backslash.
    EXPECT_EQ(TempFolder(true), std::string(temp, length));
    for (const std::string& folder :
         {TempFolder(false), WindowsFolder(false), SystemFolder(false)}) {
        SCOPED_TRACE(folder);
        // More than two characters rules out a bare drive such as C: before back() is read.
        ASSERT_GT(folder.size(), 2u);
        EXPECT_NE(folder.back(), '\\');
        EXPECT_TRUE(IsFolder(folder));
    }
    EXPECT_EQ(WindowsFolder(true), WindowsFolder(false) + "\\");
    EXPECT_EQ(SystemFolder(true), SystemFolder(false) + "\\");
    // rfind from position 0 matches only at the start, so the system folder must lie inside the
    // Windows folder.
    EXPECT_EQ(SystemFolder(true).rfind(WindowsFolder(true), 0), 0u);
}

TEST(SystemFoldersTest, ShortPathOfAnExistingAndAMissingFile) {
    const std::string shortPath = ShortPathOf(OwnExePath());
    EXPECT_FALSE(shortPath.empty());
    // A missing file and an empty path both give an empty short path.
    EXPECT_EQ(ShortPathOf("C:\\nowhere\\missing file.exe"), "");
    EXPECT_EQ(ShortPathOf(""), "");
}
