/*
 * Starts the probe program once for each failure name, waits for it to end, and checks its exit
 * code against the table.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

// What the C++ library would throw ends launcher.exe's kind of program with exit code 3, and
// nothing after the failure runs.
TEST(LibraryFailureTest, EndsTheProgramWithExitCodeThree) {
    // The probe gets the name as its only argument. EXPECT_EQ does not stop the loop, so a wrong
    // code fails only its own case.
    const struct {
        const char* Failure;
        DWORD ExitCode;
    } cases[] = {
        {"range", 3}, {"length", 3}, {"memory", 3}, {"nothrow", 4}, {"none", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        std::string command = std::string("\"") + LIBRARY_FAILURE_PROBE_EXE + "\" " + c.Failure;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process));
        // Owning the handles here closes them on every way out of this pass, including the FAIL
        // below and a failed ASSERT.
        const UniqueHandle processHandle(process.hProcess);
        const UniqueHandle threadHandle(process.hThread);
        // A probe still running after 20 seconds is killed so it does not outlive the test, and
        // the case fails.
        if (!WaitPumping(process.hProcess, 20000)) {
            TerminateProcess(process.hProcess, 1);
            FAIL() << "the probe did not end";
        }
        DWORD exitCode = 0;
        ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
        EXPECT_EQ(exitCode, c.ExitCode);
    }
}
