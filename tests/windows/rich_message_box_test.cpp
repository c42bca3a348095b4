// The rich message box as a user meets it: the test finds the "VMsgBox" window from a second
// thread, reads what it shows, presses keys and buttons, and checks the answer.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "child_process.h"
#include "foundation/module_path_win32.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "ui/message_box_layout.h"
#include "ui/rich_message_box_win32.h"

namespace {

// PostMessageA queues the key and returns at once, so the player never waits on the box's thread;
// the key goes to the box window itself, not to the focused button.
void Key(HWND box, WPARAM key) {
    PostMessageA(box, WM_KEYDOWN, key, 0);
}

// A '|'-separated caption list in which no caption carries an '&', so the yes/no box below must
// show plain "Ja" and "Nein" and still find a key for each.
const char kGermanButtons[] = "|OK|Abbrechen|Ja|Nein|Abbrechen|Wiederholen|Ignorieren|";
// The plain yes/no question that the Escape and timeout tests share.
constexpr UINT kYesNoQuestion = kBoxButtonsYesNo | kBoxIconQuestion;

}  // namespace

TEST(RichMessageBox, YesNoCancelDefaultsAndArrowKeys) {
    // Both passes expect the focus on the first slot, so the same Left and Enter must give Cancel
    // each time.
    for (int defaultIndex : {0, 3}) {
        SCOPED_TRACE(defaultIndex);
        int result = WithPlayer(
            [&] {
                const UINT flags = kBoxButtonsYesNoCancel | kBoxIconQuestion | BoxDefaultButton(defaultIndex);
                return ShowMessageBox(1, "Continue?", "Confirm", kDefaultButtonList, 0, flags, 0);
            },
            [](const BoxView& view) {
                ASSERT_NE(view.Box, nullptr);
                EXPECT_EQ(view.Captions, (std::vector<std::string>{"&Yes", "&No", "&Cancel"}));
                EXPECT_EQ(view.DefaultSlot, 0) << "index 3 wraps to Yes";
                Key(view.Box, VK_LEFT);  // from Yes to Cancel
                Key(view.Box, VK_RETURN);
            });
        // Left from the first of three buttons wraps round to the last, Cancel, and Enter presses
        // it.
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST(RichMessageBox, GermanCaptionsWithoutAmpersandAnswerToTheirLetter) {
    bool yes = false;
    // ConfirmBox's answer is kept in yes; the number this callback returns is not checked.
    WithPlayer(
        [&] {
            yes = ConfirmBox(1, "Fortfahren?", "Frage", kGermanButtons, 0, 0);
            return 0;
        },
        [](const BoxView& view) {
            EXPECT_EQ(view.Captions, (std::vector<std::string>{"Ja", "Nein"}));
            EXPECT_EQ(view.Caption, "Frage");
            // 'J' is the first letter of "Ja", which has no '&' mnemonic; the box must still take
            // it as Ja.
            Key(view.Box, 'J');
        });
    EXPECT_TRUE(yes);
}

TEST(RichMessageBox, EscapeDoesNothingAndTheTitleBarCloseAnswersZero) {
    int result = WithPlayer([] { return ShowMessageBox(1, "text", "Confirm", "", 0, kYesNoQuestion, 0); },
                            [](const BoxView& view) {
                                Key(view.Box, VK_ESCAPE);
                                // Gives the box time to handle the posted Escape; without the
                                // wait, IsWindow could pass only because the key was still queued.
                                Sleep(300);
                                EXPECT_TRUE(IsWindow(view.Box)) << "Escape leaves the box open";
                                // WM_CLOSE stands for the title-bar close, which answers 0 rather
                                // than a button's ID.
                                PostMessageA(view.Box, WM_CLOSE, 0, 0);
                            });
    EXPECT_EQ(result, 0);
}

TEST(RichMessageBox, TimeoutChoosesTheFirstButton) {
    // Nothing is pressed here, so only the 300 ms timeout ends the box; the first button of the
    // yes/no pair gives IDYES.
    int result = WithPlayer([] { return ShowMessageBox(1, "Soon gone", "Attention", "", 0, kYesNoQuestion, 300); },
                            [](const BoxView& view) { EXPECT_NE(view.Box, nullptr); });
    EXPECT_EQ(result, IDYES);
}

TEST(RichMessageBox, SelectorZeroRepeatsTheTitleInBold) {
    struct {
        const char* title;
        const char* line;
    } cases[] = {{"Error", "ERROR"}, {"Fehler", "Fehler"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        WithPlayer(
            [&] {
                ErrorBox(0, "Please insert <B>DISK #2</B> and press OK to continue", c.title, "", 0);
                return 0;
            },
            [&](const BoxView& view) {
                std::string line = c.line;
                EXPECT_EQ(view.Caption, c.title) << "the caption keeps the title";
                // For "ERROR" (5 characters), the first 9 characters must be "ERROR\r\n\r\n": the
                // title line, then an empty line.
                EXPECT_EQ(view.Plain.substr(0, line.size() + 4), line + "\r\n\r\n");
                EXPECT_TRUE(IsBold(view.Text, 0, static_cast<int>(line.size())));
                // The position is taken from the plain text, where the <B> tags are gone, and is
                // then used as a character index into the control for IsBold.
                int disk = static_cast<int>(view.Plain.find("DISK #2"));
                ASSERT_GT(disk, 0);
                // 7 is the length of "DISK #2".
                EXPECT_TRUE(IsBold(view.Text, disk, disk + 7));
                // "insert " is 7 characters, so disk - 7 to disk - 1 covers just "insert".
                EXPECT_FALSE(IsBold(view.Text, disk - 7, disk - 1)) << "\"insert\" stays normal";
                EXPECT_EQ(view.Captions, (std::vector<std::string>{"&OK"}));
                PostMessageA(view.Buttons[0], BM_CLICK, 0, 0);
            });
    }
}

TEST(RichMessageBox, LongLinesAndRightToLeft) {
    std::string longLine(400, 'W');
    WithPlayer([&] { return ShowMessageBox(1, longLine, "Wide", "", 177, 0, 0); },
               [](const BoxView& view) {
                   RECT box, text;
                   GetWindowRect(view.Box, &box);
                   GetWindowRect(view.Text, &text);
                   EXPECT_LE(text.right - text.left, 610) << "the text is never wider than 600 plus its margin";
                   // The box may be no wider than the text's bound plus fixed allowances and both
                   // frame edges.
                   EXPECT_LE(box.right - box.left, 610 + 54 + 64 + 2 * GetSystemMetrics(SM_CXFRAME));
                   EXPECT_GT(text.bottom - text.top, 26) << "a line over 600 pixels takes several lines";
                   EXPECT_TRUE(GetWindowLongA(view.Text, GWL_STYLE) & ES_RIGHT);
                   EXPECT_TRUE(GetWindowLongA(view.Text, GWL_EXSTYLE) & WS_EX_RTLREADING);
                   // Both Enter and the click are posted; whichever the box handles first answers,
                   // and the result is not checked.
                   Key(view.Box, VK_RETURN);
                   PostMessageA(view.Buttons[0], BM_CLICK, 0, 0);
               });
}

// A box whose window cannot be made (its owner is a destroyed window) answers at once with the
// title-bar close's 0 and enables the window it disabled again. It runs in a helper process: a
// box that waited for ever would stall only the helper, which the test then ends.
TEST(RichMessageBox, WithoutItsWindowAnswersZeroAndEnablesTheActiveWindowAgain) {
    ChildProcess helper;
    // The helper runs the box itself and reports through its exit code.
    ASSERT_TRUE(helper.Start(OwnExePath(), kChildBoxWithoutWindow)) << "an active window and a destroyed one";
    uint32_t exitCode = 0;
    ASSERT_TRUE(helper.WaitExit(20000, exitCode)) << "the box never returned";
    // The code packs two values: the remainder is the answer and the quotient is the enabled flag;
    // an answer of 0 with the window enabled gives exactly kChildActiveEnabled.
    EXPECT_EQ(exitCode % kChildActiveEnabled, 0u) << "the answer";
    EXPECT_EQ(exitCode / kChildActiveEnabled, 1u) << "the active window enabled again";
}
