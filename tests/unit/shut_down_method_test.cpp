/*
 * Checks that shut-down method texts map to methods only on an exact, case-sensitive match,
 * anything else meaning wait only, and that the shut-down question replaces each upper-case
 * PROG_NAME with the program's file name.
 */
#include "update/shut_down_method.h"

#include <gtest/gtest.h>

TEST(ShutDownMethod, TextsAreComparedExactly) {
    const struct {
        const char* text;
        ShutDownMethod method;
    } cases[] = {
        {"Issue a Message Box", ShutDownMethod::kMessageBox},
        {"Using WM_CLOSE", ShutDownMethod::kClose},
        {"Using WM_QUIT", ShutDownMethod::kQuit},
        {"Using Terminate Process", ShutDownMethod::kTerminate},
        {"Don't Shut Down", ShutDownMethod::kDontShutDown},
        // Another case, a blank more, or nothing at all: no action, but the wait.
        {"using WM_CLOSE", ShutDownMethod::kWaitOnly},
        {"Using WM_CLOSE ", ShutDownMethod::kWaitOnly},
        {" Don't Shut Down", ShutDownMethod::kWaitOnly},
        {"Dont Shut Down", ShutDownMethod::kWaitOnly},
        {"", ShutDownMethod::kWaitOnly},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseShutDownMethod(c.text), c.method) << '"' << c.text << '"';
}

TEST(ShutDownMethod, TheQuestionNamesTheProgramByItsFileName) {
    EXPECT_EQ(ShutDownQuestion("Please close PROG_NAME.<P>PROG_NAME must not run.", "C:\\Program Files\\App\\App.exe"),
              "Please close App.exe.<P>App.exe must not run.");
    // A bare name is used as it is.
    EXPECT_EQ(ShutDownQuestion("Close PROG_NAME", "App.exe"), "Close App.exe");
    // Exactly the capital name; other spellings stay.
    EXPECT_EQ(ShutDownQuestion("prog_name PROG_NAME", "C:/x/y.exe"), "prog_name y.exe");
}
