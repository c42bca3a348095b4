/*
 * Runs the ordered checks on a fetched description. UpdateChecksFor gets the size check as a
 * callback, the checks give a state from 0 to 6 with its reason, and 6 means the publication
 * applies. The size check looks for the offered file on disk first and over HTTP second.
 */
#include "update/update_checks_win32.h"

#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/path_utils.h"
#include "foundation/text_utils.h"
#include "transfer/http_client_win32.h"
#include "update/cycle_settings.h"
#include "update/update_rules.h"

bool UpdateSizeCheck(AgentFetchContext& context, std::string location, const std::string& setupName,
                     const std::string& informationName) {
    AgentSettings& settings = context.Settings;
    // An information publication (AutoInform 1) checks the information file's name and size in
    // place of the setup's.
    const bool information = settings.AutoInform() == 1;
    const int64_t expected = information ? settings.SizeOfInformFile() : settings.SizeOfUpdateFile();
    const std::string name = FileNameOf(information ? informationName : setupName);
    // Test mode replaces the location with the registry folder and never asks over HTTP.
    if (context.State.TestMode) location = context.State.TestLocation;
    std::string tried = location + "\\" + name;
    int64_t actual = -1;
    if (FileExists(tried)) {
        actual = FileSizeByName(tried);
    } else if (!context.State.TestMode && HTTP_IsConnected()) {
        tried = location + "/" + name;
        actual = HTTP_GetFileSize(tried);
    }
    const bool fits = UpdateSizeFits(actual, expected);
    // Only a failed check logs both sizes and the path last tried, with -1 when nothing answered.
    if (!fits) {
        LogLine("  InfoSize=" + IntText(expected));
        LogLine("  HttpSize=" + IntText(actual));
        LogLine("  URL=" + tried);
    }
    return fits;
}

bool GetOkToPerformAU(AgentFetchContext& context, bool fetched, int64_t now, int& state, std::string& reason) {
    AgentSettings& settings = context.Settings;
    // The size check is passed as a lambda, so UpdateChecksFor decides whether and when it runs.
    const UpdateChecks checks = UpdateChecksFor(settings, fetched, context.State.CycleMode == 1, now, [&] {
        return UpdateSizeCheck(context, settings.DownloadURL_UPDATE(), settings.NameOfUpdateFile(),
                               settings.NameOfInformFile());
    });
    state = UpdateCheckState(checks);
    reason = UpdateCheckReason(state);
    TraceLine(" GetOkToPerformAU=" + IntText(state));
    LogLine("GetOkToPerformAU = " + IntText(state) + " - " + reason);
    return state == 6;
}
