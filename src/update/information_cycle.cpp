/*
 * Runs the information cycle in a fixed order on the host: it needs an information file, fetches
 * it between begin and end notices, shows its body, and records the new version only when
 * something was shown. Trace milestones 1 to 4 show how far a run got.
 */
#include "update/information_cycle.h"

#include "foundation/text_utils.h"
#include "update/agent_messages.h"
#include "update/agent_state.h"

namespace {

void Milestone(InformCycleHost& host, int number) {
    host.Trace(" ==== PerformAutoInform-" + IntText(number) + " ====");
}

bool Cycle(InformCycleHost& host) {
    if (!host.HasInformationFile()) return false;
    Milestone(host, 2);
    host.SetActivity(kAgentDownloading);
    host.Notify(kNoticeFetchFile, kNoticeBegins);
    const bool fetched = host.FetchInformation();
    // The end notice follows the fetch whatever its result.
    host.Notify(kNoticeFetchFile, kNoticeEnds);
    if (!fetched) return false;
    Milestone(host, 3);
    const bool shown = host.ShowInformation(host.InformationBody());
    // Whatever the user did in the dialog, the information counts as seen.
    if (shown) host.RecordNewVersion();
    Milestone(host, 4);
    return shown;
}

}  // namespace

bool PerformAutoInform(InformCycleHost& host) {
    host.RunLog("PerformAutoInform() - START ");
    Milestone(host, 1);
    const bool result = Cycle(host);
    host.RunLog(std::string("PerformAutoInform() - END ") + (result ? "TRUE" : "FALSE"));
    return result;
}
