/*
 * Carries out one probe on the host: it fetches the description between notices, stamps the probe
 * time, runs the ordered checks, and hands a publication that applies to the information or the
 * update cycle. Only a check the user asked for goes on after that: it hides the main window and,
 * when nothing was performed, shows the reason in a box.
 */
#include "update/perform_shot.h"

#include "foundation/date_time.h"
#include "foundation/text_utils.h"
#include "ui/message_box_layout.h"
#include "update/agent_messages.h"
#include "update/agent_state.h"

namespace {

bool FetchWithNotices(ProbeShotHost& host, std::string& errorText) {
    host.Notify(kNoticeFetchDescription, kNoticeBegins);
    const bool fetched = host.FetchDescription(errorText);
    host.Notify(kNoticeFetchDescription, kNoticeEnds);
    return fetched;
}

// A check the user asked for found nothing to do: say why. In test mode only the folder counts,
// so connection and download errors are not the reason.
void ReportNothingPerformed(ProbeShotHost& host, const std::string& fetchError, int state, const std::string& reason) {
    const bool testMode = host.TestMode();
    host.Trace(std::string(" TestMode=") + BoolText(testMode) + " InternetConnected=" + BoolText(host.IsConnected()));
    std::string systemText;
    // The reasons are tried in order: first a failed connection test (s2, with the system's text
    // when there is one), then the fetch's own error, else s21.
    if (!testMode && !host.CheckConnection(systemText)) {
        std::string text = host.Text("s2");
        if (!systemText.empty()) text += "<P><P>" + systemText;
        host.ErrorBox(kSelectorTitled, text);
    } else if (!testMode && !fetchError.empty()) {
        host.ErrorBox(kSelectorTitled, fetchError);
    } else {
        std::string text = host.Text("s21");
        // Developer mode appends the check state and reason, for example "(3 - reason)".
        if (host.DeveloperMode()) text += "<P><P>(" + IntText(state) + " - " + reason + ")   ";
        host.AttentionBox(kSelectorPlain, text);
    }
}

}  // namespace

void PerformShot(ProbeShotHost& host) {
    const int64_t now = host.Now();
    host.Trace(" Fire  " + DateTimeText(now));
    // Forced, so the test-mode flag used by the checks and the report is read fresh for this
    // probe.
    host.CheckTestMode(true);
    host.SetActivity(kAgentFetchingDescription);
    std::string fetchError;
    const bool fetched = FetchWithNotices(host, fetchError);
    // Also after a failed fetch: the next automatic attempt waits a whole interval.
    host.RecordProbeTime(now);

    int state = 0;
    std::string reason;
    bool performed = false;
    if (host.GetOkToPerformAU(fetched, now, state, reason)) {
        host.Trace(" ==== PerformShot-1 ====");
        performed = true;
        // Recorded before either cycle runs, whatever that cycle's outcome.
        host.RecordPublication(now);
        if (host.InformationPublication()) {
            host.PerformAutoInform();
        } else if (host.PerformAutoUpdate()) {
            host.ReStartAutoUpdateExe();
        }
        host.Trace(" ==== PerformShot-2 ====");
    }
    if (!host.RequestedCheck()) return;
    host.Wait(1000);
    host.HideMainWindow();
    if (!performed) ReportNothingPerformed(host, fetchError, state, reason);
}

// Sends the same notices, but skips the probe stamp and the checks, and drops the fetch error.
bool FetchDescriptionOnly(ProbeShotHost& host) {
    std::string errorText;
    return FetchWithNotices(host, errorText);
}
