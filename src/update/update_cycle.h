// The update cycle after a probe found a publication that applies: offer it, fetch the new
// setup, ask before installing, shut the product's program down, run the setup, record the new
// version, tell the user and start the program again. What touches the system, the settings
// file and the user is the host's; the order and the rules are here.
#pragma once
#include <cstdint>
#include <string>

#include "update/shut_down_method.h"
#include "update/update_rules.h"

// What the cycle reads from the update description and the settings file (with the transient
// overrides already applied to the switches).
struct UpdateCycleSettings {
    std::string DownloadURL_UPDATE;
    std::string NameOfUpdateFile;
    std::string ProgramName;     // the description's, for "PROG_NAME"
    std::string ShutDownMethod;  // its text, compared exactly
    int64_t VersionNew = 0;
    bool RequestConfirmationBeforeDownload = false;
    bool RequestConfirmationBeforeDownloadForce = false;
    bool RequestConfirmationBeforeInstall = false;
    bool RequestConfirmationBeforeInstallForce = false;
    bool RestartProcess = false;
    bool InformFinish = false;
    bool BackgroundUpdate = false;
    OfferTexts Offer;                 // s11, s12, s13, s18, s19
    std::string s14, s16, s17, s20;  // install question, its forced form, finish text, restart question
};

class UpdateCycleHost {
public:
    virtual ~UpdateCycleHost() = default;
    virtual UpdateCycleSettings Settings() = 0;
    // A check the user asked for is running (cycle mode 1): no confirmations.
    virtual bool RequestedCheck() = 0;
    virtual void RunLog(const std::string& line) = 0;
    // A debug-output line: with the process id in front, or without.
    virtual void Trace(const std::string& text) = 0;
    virtual void DebugLine(const std::string& text) = 0;
    // The boxes (window selector of the rich message box) and the message-pumping wait.
    virtual void AttentionBox(int selector, const std::string& text) = 0;
    virtual bool ConfirmBox(int selector, const std::string& text) = 0;
    virtual void Wait(int milliseconds) = 0;
    virtual void SetActivity(int activity) = 0;
    virtual void Notify(int code, int value) = 0;
    // Fetches and checks the new setup into the agent folder; true when it may be run.
    virtual bool FetchSetup() = 0;
    // The running program's path (RunningProcess with its placeholders expanded).
    virtual std::string ProgramPath() = 0;
    virtual ShutDownState ShutDown(const std::string& programPath, const std::string& method) = 0;
    // Runs the fetched setup and removes its work folder; true when the engine signalled
    // completion. The setup file is deleted by DeleteSetup afterwards in any case.
    virtual bool RunSetup(bool foreground) = 0;
    virtual void DeleteSetup() = 0;
    virtual void RecordVersion(int64_t versionOriginal) = 0;
    virtual void StartProgram(const std::string& programPath) = 0;
};

// The cycle; true when the new setup ran to completion.
bool PerformAutoUpdate(UpdateCycleHost& host);
