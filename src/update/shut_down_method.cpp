/*
 * Maps the description's shut-down texts to methods by exact comparison, and puts the program's
 * file name into the shut-down question.
 */
#include "update/shut_down_method.h"

#include "foundation/path_utils.h"
#include "foundation/text_utils.h"

ShutDownMethod ParseShutDownMethod(const std::string& text) {
    static const struct {
        const char* text;
        ShutDownMethod method;
    } kMethods[] = {
        {"Issue a Message Box", ShutDownMethod::kMessageBox},
        {"Using WM_CLOSE", ShutDownMethod::kClose},
        {"Using WM_QUIT", ShutDownMethod::kQuit},
        {"Using Terminate Process", ShutDownMethod::kTerminate},
        {"Don't Shut Down", ShutDownMethod::kDontShutDown},
    };
    for (const auto& known : kMethods)
        if (text == known.text) return known.method;
    // Any unlisted text, including an empty one, only waits for the end; "using wm_close", for
    // example, differs in case.
    return ShutDownMethod::kWaitOnly;
}

std::string ShutDownQuestion(const std::string& text, const std::string& programPath) {
    return ReplaceAll(text, "PROG_NAME", FileNameOf(programPath));
}
