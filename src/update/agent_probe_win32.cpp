/*
 * Connects the portable tick and probe logic to this machine. RunAgentTickOnSystem builds a
 * SystemTick and hands it to RunAgentTick, which asks it for the settings values, the test mode
 * and the question before a probe. For a probe or a description-only fetch, SystemTick builds a
 * SystemShot, which serves downloads, boxes, the clock and message-pump waits. Each host opens the
 * settings through its own AgentFilesOnDisk, so values are read anew at each access.
 */
#include "update/agent_probe_win32.h"

#include "foundation/date_time_win32.h"
#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/system_info_win32.h"
#include "package/tgfileinfo.h"
#include "transfer/http_client_win32.h"
#include "ui/rich_message_box_win32.h"
#include "update/agent_boxes_win32.h"
#include "update/agent_fetch_win32.h"
#include "update/agent_tick.h"
#include "update/fetched_identity.h"
#include "update/information_cycle_win32.h"
#include "update/perform_shot.h"
#include "update/test_mode_win32.h"
#include "update/update_checks_win32.h"
#include "update/update_cycle_win32.h"

namespace {

// The record's first field: where the publisher puts the update description.
std::string UpdateLocation(const AgentRuntime& runtime) {
    // The location comes from the running program's own package, not from the settings file.
    return runtime.Program.OwnPackage().UpdateLocation();
}

class SystemShot : public ProbeShotHost {
public:
    explicit SystemShot(AgentRuntime& runtime) : runtime_(runtime), files_(runtime.Program) {}

    void Trace(const std::string& text) override { TraceLine(text); }
    int64_t Now() override { return LocalTimeNow(); }
    bool CheckTestMode(bool forced) override { return ::CheckTestMode(runtime_.State, forced); }
    bool TestMode() override { return runtime_.State.TestMode; }
    void SetActivity(int activity) override { runtime_.State.Activity = activity; }
    void Notify(int code, int value) override { runtime_.Notify(code, value); }
    // Only the file-name part of DescriptionPath is fetched from the update location; on success
    // the content is written to DescriptionPath itself.
    bool FetchDescription(std::string& errorText) override {
        AgentFetchContext context = Context();
        return DownloadFileAU(context, UpdateLocation(runtime_), settings().DescriptionPath(), kFetchDescription,
                              errorText);
    }
    void RecordProbeTime(int64_t now) override { settings().SetProbeSecondsLast(now); }
    bool GetOkToPerformAU(bool fetched, int64_t now, int& state, std::string& reason) override {
        AgentFetchContext context = Context();
        return ::GetOkToPerformAU(context, fetched, now, state, reason);
    }
    // Marks the current publication as handled: the re-ask time becomes now and the settings stamp
    // takes the description's stamp, so the stamp check sees no change until a description with
    // another stamp arrives.
    void RecordPublication(int64_t now) override {
        settings().SetReAskSecondsLast(now);
        settings().SetSettingsStamp(settings().DescriptionStamp());
    }
    bool InformationPublication() override { return settings().AutoInform() == 1; }
    void PerformAutoInform() override { PerformAutoInformOnSystem(runtime_); }
    bool PerformAutoUpdate() override { return PerformAutoUpdateOnSystem(runtime_); }
    void ReStartAutoUpdateExe() override { ::ReStartAutoUpdateExe(runtime_); }
    // Cycle mode 1 marks a check the user asked for.
    bool RequestedCheck() override { return runtime_.State.CycleMode == 1; }
    void Wait(int milliseconds) override { YieldX(0, milliseconds); }
    void HideMainWindow() override { ShowWindow(runtime_.MainWindow(), SW_HIDE); }
    bool IsConnected() override { return HTTP_IsConnected(); }
    bool CheckConnection(std::string& systemText) override { return HTTP_CheckConnection(systemText); }
    bool DeveloperMode() override { return ::DeveloperMode(); }
    std::string Text(const std::string& key) override { return settings().AutoUpdateText(key); }
    void ErrorBox(int selector, const std::string& text) override { AgentErrorBox(settings(), selector, text); }
    void AttentionBox(int selector, const std::string& text) override { AgentAttentionBox(settings(), selector, text); }

private:
    AgentSettings& settings() { return files_.Settings(); }
    // Built anew on each call, so a fetch sees the state and main window as they are at that
    // moment.
    AgentFetchContext Context() {
        return AgentFetchContext{runtime_.State, settings(), runtime_.Program.OwnPackage(), runtime_.MainWindow()};
    }

    AgentRuntime& runtime_;
    AgentFilesOnDisk files_;
};

class SystemTick : public AgentProbeHost {
public:
    explicit SystemTick(AgentRuntime& runtime) : runtime_(runtime), files_(runtime.Program) {}

    void PostQuit() override { PostQuitMessage(0); }
    void Trace(const std::string& text) override { TraceLine(text); }
    // SetMessageBoxFont sets the font for every box shown afterwards.
    void SetBoxFontFromSettings() override {
        SetMessageBoxFont(settings().MsgBoxFontName(), settings().MsgBoxFontSize(), settings().MsgBoxCharSet());
    }
    void DebugLine(const std::string& text) override { DebugWrite(text); }
    bool JustDownloadInfoFile() override {
        // A description-only fetch goes through its own SystemShot, built for this call.
        SystemShot shot(runtime_);
        return FetchDescriptionOnly(shot);
    }
    bool CheckTestMode(bool forced) override { return ::CheckTestMode(runtime_.State, forced); }
    ProbeTimes CurrentProbeTimes() override {
        return ProbeTimes{settings().ProbeSecondsInterval(), settings().ProbeSecondsLast(), LocalTimeNow()};
    }
    bool AskBeforeProbe() override { return settings().AskBeforeProbe(); }
    bool ConfirmProbe() override {
        AgentState& state = runtime_.State;
        // The test mode is read with force here, so the question names the location the probe will
        // use.
        const bool testMode = ::CheckTestMode(state, true);
        const std::string location = testMode ? state.TestLocation : UpdateLocation(runtime_);
        const std::string text =
            ProbeQuestion(settings().AutoUpdateText("s22"), settings().AutoUpdateText("s23"),
                          settings().AutoUpdateText("s24"), location, testMode, settings().SettingsProgramName());
        // Selector 1 shows the question as plain text, without the title repeated as a bold first
        // line; true means the user chose Yes.
        return AgentConfirmBox(settings(), 1, text);
    }
    void PerformShot() override {
        SystemShot shot(runtime_);
        ::PerformShot(shot);
    }

private:
    AgentSettings& settings() { return files_.Settings(); }

    AgentRuntime& runtime_;
    AgentFilesOnDisk files_;
};

}  // namespace

// A new host is built for each tick, so the settings are opened again on every tick.
void RunAgentTickOnSystem(AgentRuntime& runtime) {
    SystemTick host(runtime);
    RunAgentTick(runtime.State, host);
}
