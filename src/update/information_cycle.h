// The information cycle: a publication that announces a new version without a setup. The
// information file is fetched and checked like a setup, its message shown in the information
// dialog (or its link opened), and the new version recorded as seen. What touches the system,
// the settings file and the user is the host's; the order and the rules are here.
#pragma once
#include <cstdint>
#include <string>

class InformCycleHost {
public:
    virtual ~InformCycleHost() = default;
    virtual void RunLog(const std::string& line) = 0;
    virtual void Trace(const std::string& text) = 0;  // a debug-output line with the process id
    virtual void SetActivity(int activity) = 0;
    virtual void Notify(int code, int value) = 0;
    // DownloadURL_UPDATE and NameOfInformFile of the description: both needed.
    virtual bool HasInformationFile() = 0;
    // Fetches and checks the information file into the agent folder; true when it may be used.
    virtual bool FetchInformation() = 0;
    // The fetched file's message body.
    virtual std::string InformationBody() = 0;
    // The dialog with the body and the description's link; true when something was shown or
    // opened.
    virtual bool ShowInformation(const std::string& body) = 0;
    // VersionOriginal := VersionNew.
    virtual void RecordNewVersion() = 0;
};

// The cycle (PerformAutoInform); true when the information was shown.
bool PerformAutoInform(InformCycleHost& host);
