/*
 * Runs the update cycle in order on the host: offer, fetch the setup, ask before installing, shut
 * the program down, run the setup, record the version, tell the user and restart. A check the user
 * asked for skips both confirmations and always gets the finish message on success. A refusal or a
 * failed fetch ends the cycle early with false. Once the setup has run, the setup file is deleted
 * and the cycle returns the setup's result. Milestones 4 to 13 trace the steps.
 */
#include "update/update_cycle.h"

#include "foundation/text_utils.h"
#include "ui/message_box_layout.h"
#include "update/agent_messages.h"
#include "update/agent_state.h"

namespace {

void Milestone(UpdateCycleHost& host, int number) {
    host.Trace(" ==== PerformAutoUpdate-" + IntText(number) + " ====");
}

// Steps up to the end of the setup run; false when the cycle ends early.
bool Cycle(UpdateCycleHost& host, const UpdateCycleSettings& settings) {
    if (settings.DownloadURL_UPDATE.empty() || settings.NameOfUpdateFile.empty()) return false;
    Milestone(host, 5);
    const bool requested = host.RequestedCheck();

    const std::string offer = UpdateOfferText(settings.Offer, settings.RequestConfirmationBeforeInstall,
                                              settings.RequestConfirmationBeforeDownloadForce, settings.ProgramName);
    bool proceed = true;
    // A forced confirmation shows a box without a close choice and always proceeds; otherwise the
    // user's answer decides.
    if (settings.RequestConfirmationBeforeDownload && !requested) {
        if (settings.RequestConfirmationBeforeDownloadForce)
            host.AttentionBox(kSelectorNoClose, offer);
        else
            proceed = host.ConfirmBox(kSelectorTitled, offer);
        host.Wait(500);
    }
    if (!proceed) return false;

    Milestone(host, 6);
    host.SetActivity(kAgentDownloading);
    host.Notify(kNoticeFetchFile, kNoticeBegins);
    const bool fetched = host.FetchSetup();
    host.Notify(kNoticeFetchFile, kNoticeEnds);

    // The forced form s20 replaces s14, with every PROG_NAME filled in.
    const std::string install = ReplaceAll(
        settings.RequestConfirmationBeforeInstallForce ? settings.s20 : settings.s14, "PROG_NAME", settings.ProgramName);
    // A failed fetch ends the cycle even when no install question is asked.
    proceed = fetched;
    if (fetched && settings.RequestConfirmationBeforeInstall && !requested) {
        if (settings.RequestConfirmationBeforeInstallForce)
            host.AttentionBox(kSelectorNoClose, install);
        else
            proceed = host.ConfirmBox(kSelectorTitled, install);
        host.Wait(100);
    }
    if (!proceed) return false;

    Milestone(host, 7);
    const std::string program = host.ProgramPath();
    const ShutDownState shutDown = host.ShutDown(program, settings.ShutDownMethod);
    // A restart is wanted only when the program was running and this step ended it; a program that
    // was not running before is not started.
    const bool restartWanted = settings.RestartProcess && shutDown == kProgramEnded;

    Milestone(host, 10);
    host.SetActivity(kAgentRunningSetup);
    host.Notify(kNoticeRunSetup, kNoticeBegins);
    // With BackgroundUpdate set, the setup does not run in the foreground.
    const bool result = host.RunSetup(!settings.BackgroundUpdate);
    host.Notify(kNoticeRunSetup, kNoticeEnds);
    Milestone(host, 11);

    // The version is recorded only after a completed run, but the setup is deleted either way.
    if (result) host.RecordVersion(settings.VersionNew);
    host.DeleteSetup();
    const std::string finish = ReplaceAll(settings.s16, "PROG_NAME", settings.ProgramName);
    bool restart = true;
    if (result && (settings.InformFinish || requested)) {
        // With a restart, the finish text and s17 form one question whose answer decides;
        // otherwise the user gets a plain notice.
        if (restartWanted)
            restart = host.ConfirmBox(kSelectorPlain, finish + settings.s17);
        else
            host.AttentionBox(kSelectorPlain, finish);
    }
    Milestone(host, 12);
    host.DebugLine(std::string(BoolText(restartWanted)) + " " + BoolText(restart) + " >" + program + "<");
    // Started again also after a failed run: it was running before the cycle ended it.
    if (restartWanted && restart) host.StartProgram(program);
    return result;
}

}  // namespace

bool PerformAutoUpdate(UpdateCycleHost& host) {
    host.RunLog("PerformAutoUpdate() - START");
    Milestone(host, 4);
    const UpdateCycleSettings settings = host.Settings();
    const bool result = Cycle(host, settings);
    Milestone(host, 13);
    host.RunLog(std::string("PerformAutoUpdate() - END    Result=") + BoolText(result));
    return result;
}
