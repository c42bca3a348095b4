// How the product's running program is made to end before its update: the method texts of the
// update description, compared exactly (case and blanks count), and the step's result.
#pragma once
#include <string>

enum class ShutDownMethod {
    kMessageBox,    // "Issue a Message Box": ask the user until the program has ended
    kClose,         // "Using WM_CLOSE"
    kQuit,          // "Using WM_QUIT"
    kTerminate,     // "Using Terminate Process"
    kDontShutDown,  // "Don't Shut Down": no action, no wait
    kWaitOnly,      // any other text: no action, but wait for the end
};

ShutDownMethod ParseShutDownMethod(const std::string& text);

// The result of the shut-down step.
enum ShutDownState {
    kProgramWasNotRunning = 0,
    kProgramStillRunning = 1,
    kProgramEnded = 2,
};

// The question of "Issue a Message Box": every "PROG_NAME" in the text becomes the program's
// file name (the part of the path after its last "\", "/" or ":").
std::string ShutDownQuestion(const std::string& text, const std::string& programPath);
