/*
 * Ends the product's running program by the chosen method and reports whether it was running and
 * whether it ended. The state is taken before anything is done. After the action and the wait, it
 * becomes kProgramEnded only when the program ran at the start and no longer runs.
 */
#include "update/shut_down_win32.h"

#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/process_analysis_win32.h"
#include "ui/rich_message_box_win32.h"

ShutDownState ShutDownProcess(const std::string& programPath, const std::string& methodText, const ShutDownBox& box) {
    const ShutDownMethod method = ParseShutDownMethod(methodText);
    ShutDownState state = IsProcessRunning(programPath) ? kProgramStillRunning : kProgramWasNotRunning;
    LogLine("Shut Down Process() - START  (" + programPath + ")  Method: " + methodText);
    // With kMessageBox no message is posted afterwards, but the wait below still runs.
    if (method == ShutDownMethod::kMessageBox) {
        const std::string question = ShutDownQuestion(box.Question, programPath);
        DebugWrite("s1=" + question + "<");
        // Asked again after every answer until the user has closed the program.
        while (IsProcessRunning(programPath)) AttentionBox(0, question, box.Caption, box.ButtonList, box.Charset, 0);
    }
    TraceLine(" ==== PerformAutoUpdate-8 ====");
    // Each message is posted once; whether it arrived shows in the wait below.
    constexpr bool kIgnoreName = true;
    if (method == ShutDownMethod::kClose) PostCloseToProgram(programPath, kIgnoreName);
    if (method == ShutDownMethod::kQuit) PostQuitToProgram(programPath, kIgnoreName);
    if (method == ShutDownMethod::kTerminate) KillProcess(programPath, kIgnoreName);
    // The wait has no limit, and only kDontShutDown skips it, so a program that never ends holds
    // the step here.
    if (method != ShutDownMethod::kDontShutDown) WaitForProcessEnd(programPath, 0);
    TraceLine(" ==== PerformAutoUpdate-9 ====");
    LogLine("Shut Down Process() - END");
    if (state == kProgramStillRunning && !IsProcessRunning(programPath)) state = kProgramEnded;
    return state;
}
