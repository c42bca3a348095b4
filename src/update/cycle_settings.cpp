/*
 * Copies what the update cycle and its checks need out of the agent settings into plain
 * structures. The cycle values are read once, when ReadUpdateCycleSettings runs. The re-ask and
 * valid-version checks are lambdas that read the settings only when they are called.
 */
#include "update/cycle_settings.h"

#include "settings/version_rules.h"

UpdateCycleSettings ReadUpdateCycleSettings(AgentSettings& settings) {
    UpdateCycleSettings cycle;
    cycle.DownloadURL_UPDATE = settings.DownloadURL_UPDATE();
    cycle.NameOfUpdateFile = settings.NameOfUpdateFile();
    cycle.ProgramName = settings.DescriptionProgramName();
    cycle.ShutDownMethod = settings.ShutDownMethod();
    cycle.VersionNew = settings.VersionNew();
    cycle.RequestConfirmationBeforeDownload = settings.RequestConfirmationBeforeDownload();
    cycle.RequestConfirmationBeforeDownloadForce = settings.RequestConfirmationBeforeDownloadForce();
    cycle.RequestConfirmationBeforeInstall = settings.RequestConfirmationBeforeInstall();
    cycle.RequestConfirmationBeforeInstallForce = settings.RequestConfirmationBeforeInstallForce();
    cycle.RestartProcess = settings.RestartProcess();
    cycle.InformFinish = settings.InformFinish();
    cycle.BackgroundUpdate = settings.BackgroundUpdate();
    // The offer texts are not consecutive keys: s11 to s13, then s18 and s19.
    cycle.Offer = {settings.AutoUpdateText("s11"), settings.AutoUpdateText("s12"), settings.AutoUpdateText("s13"),
                   settings.AutoUpdateText("s18"), settings.AutoUpdateText("s19")};
    cycle.s14 = settings.AutoUpdateText("s14");
    cycle.s16 = settings.AutoUpdateText("s16");
    cycle.s17 = settings.AutoUpdateText("s17");
    cycle.s20 = settings.AutoUpdateText("s20");
    return cycle;
}

UpdateChecks UpdateChecksFor(AgentSettings& settings, bool fetched, bool requestedCheck, int64_t now,
                             std::function<bool()> sizeFits) {
    UpdateChecks checks;
    checks.Fetched = fetched;
    checks.VersionOriginal = settings.VersionOriginal();
    // The description's stamp differs from the one stored when the last publication was recorded,
    // so this description has not been handled yet.
    checks.StampChanged = settings.DescriptionStamp() != settings.SettingsStamp();
    // Captured by reference, so the settings object must outlive the returned checks, which read
    // it later.
    checks.ReAskDue = [&settings, now] { return settings.MayOfferAgain(now, false); };
    checks.RequestedCheck = requestedCheck;
    checks.VersionNew = settings.VersionNew();
    checks.ValidFor = [&settings] { return ValidVersionsAdmit(settings.ValidVersions(), settings.VersionOriginal()); };
    checks.SizeFits = std::move(sizeFits);
    return checks;
}
