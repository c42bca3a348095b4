// The probe: fetch the update description, run the ordered checks, and hand a publication that
// applies to the update or the information cycle; a check the user asked for that found
// nothing is reported to them. Also the fetch of the description alone. What touches the
// system, the settings file and the user is the host's; the order and the rules are here.
#pragma once
#include <cstdint>
#include <string>

class ProbeShotHost {
public:
    virtual ~ProbeShotHost() = default;
    virtual void Trace(const std::string& text) = 0;  // a debug-output line with the process id
    virtual int64_t Now() = 0;                         // seconds, as the settings file keeps them
    virtual bool CheckTestMode(bool forced) = 0;
    virtual bool TestMode() = 0;                       // the flag of the last check
    virtual void SetActivity(int activity) = 0;
    virtual void Notify(int code, int value) = 0;
    // Fetches the update description into its file; errorText receives the fetch's error.
    virtual bool FetchDescription(std::string& errorText) = 0;
    virtual void RecordProbeTime(int64_t now) = 0;
    // The ordered checks on the fetched description; true when the publication applies.
    virtual bool GetOkToPerformAU(bool fetched, int64_t now, int& state, std::string& reason) = 0;
    // Remembers the publication: ReAskSecondsLast and the description's Stamp.
    virtual void RecordPublication(int64_t now) = 0;
    virtual bool InformationPublication() = 0;  // [General] AutoInform is 1
    virtual void PerformAutoInform() = 0;
    virtual bool PerformAutoUpdate() = 0;
    virtual void ReStartAutoUpdateExe() = 0;
    virtual bool RequestedCheck() = 0;          // cycle mode 1
    virtual void Wait(int milliseconds) = 0;
    virtual void HideMainWindow() = 0;
    virtual bool IsConnected() = 0;
    // The connection test with the system's text of its failure.
    virtual bool CheckConnection(std::string& systemText) = 0;
    virtual bool DeveloperMode() = 0;
    virtual std::string Text(const std::string& key) = 0;  // [AutoUpdate] texts with their defaults
    virtual void ErrorBox(int selector, const std::string& text) = 0;
    virtual void AttentionBox(int selector, const std::string& text) = 0;
};

// One probe (PerformShot).
void PerformShot(ProbeShotHost& host);

// The fetch of the description alone (JustDownloadInfoFile): no time stamp, no check.
bool FetchDescriptionOnly(ProbeShotHost& host);
