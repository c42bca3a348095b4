#include "update/update_cycle.h"

#include "foundation/text_utils.h"
#include "update/agent_messages.h"
#include "update/agent_state.h"

namespace {

// The listener notices of the cycle's stages: 1 when one begins, 2 when it ends.
constexpr int kBegins = 1, kEnds = 2;
// Window selectors of the boxes: 0 with a bold title line, 1 plain, 2 with the close box greyed.
constexpr int kTitled = 0, kPlain = 1, kNoClose = 2;

void Milestone(UpdateCycleHost& host, int number) {
    host.Trace(" ==== PerformAutoUpdate-" + IntText(number) + " ====");
}

const char* TrueFalse(bool value) {
    return value ? "TRUE" : "FALSE";
}

// Steps up to the end of the setup run; false when the cycle ends early.
bool Cycle(UpdateCycleHost& host, const UpdateCycleSettings& settings) {
    if (settings.DownloadURL_UPDATE.empty() || settings.NameOfUpdateFile.empty()) return false;
    Milestone(host, 5);
    const bool requested = host.RequestedCheck();

    const std::string offer = UpdateOfferText(settings.Offer, settings.RequestConfirmationBeforeInstall,
                                              settings.RequestConfirmationBeforeDownloadForce, settings.ProgramName);
    bool proceed = true;
    if (settings.RequestConfirmationBeforeDownload && !requested) {
        if (settings.RequestConfirmationBeforeDownloadForce)
            host.AttentionBox(kNoClose, offer);
        else
            proceed = host.ConfirmBox(kTitled, offer);
        host.Wait(500);
    }
    if (!proceed) return false;

    Milestone(host, 6);
    host.SetActivity(kAgentDownloading);
    host.Notify(kNoticeFetchFile, kBegins);
    const bool fetched = host.FetchSetup();
    host.Notify(kNoticeFetchFile, kEnds);

    const std::string install = ReplaceAll(
        settings.RequestConfirmationBeforeInstallForce ? settings.s20 : settings.s14, "PROG_NAME", settings.ProgramName);
    proceed = fetched;
    if (fetched && settings.RequestConfirmationBeforeInstall && !requested) {
        if (settings.RequestConfirmationBeforeInstallForce)
            host.AttentionBox(kNoClose, install);
        else
            proceed = host.ConfirmBox(kTitled, install);
        host.Wait(100);
    }
    if (!proceed) return false;

    Milestone(host, 7);
    const std::string program = host.ProgramPath();
    const ShutDownState shutDown = host.ShutDown(program, settings.ShutDownMethod);
    const bool restartWanted = settings.RestartProcess && shutDown == kProgramEnded;

    Milestone(host, 10);
    host.SetActivity(kAgentRunningSetup);
    host.Notify(kNoticeRunSetup, kBegins);
    const bool result = host.RunSetup(!settings.BackgroundUpdate);
    host.Notify(kNoticeRunSetup, kEnds);
    Milestone(host, 11);

    if (result) host.RecordVersion(settings.VersionNew);
    host.DeleteSetup();
    const std::string finish = ReplaceAll(settings.s16, "PROG_NAME", settings.ProgramName);
    bool restart = true;
    if (result && (settings.InformFinish || requested)) {
        if (restartWanted)
            restart = host.ConfirmBox(kPlain, finish + settings.s17);
        else
            host.AttentionBox(kPlain, finish);
    }
    Milestone(host, 12);
    host.DebugLine(std::string(TrueFalse(restartWanted)) + " " + TrueFalse(restart) + " >" + program + "<");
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
    host.RunLog(std::string("PerformAutoUpdate() - END    Result=") + TrueFalse(result));
    return result;
}
