// What a setup run needs from the program it runs in: who that program is, and its window.
#pragma once
#include <windows.h>

#include <string>

class TGFileInfo;

class SetupHost {
public:
    virtual ~SetupHost() = default;
    // The running executable: full path, folder with a trailing "\", and its own package.
    virtual const std::string& OwnPath() const = 0;
    virtual const std::string& OwnFolder() const = 0;
    virtual const TGFileInfo& OwnPackage() const = 0;
    // The executable runs as the update agent.
    virtual bool AgentFlag() const = 0;
    // The window that shows the run's progress; shown for a run in the foreground.
    virtual HWND ProgressWindow() const = 0;
    // The user closed the window meanwhile: the setup is cancelled.
    virtual bool Cancelled() const = 0;
    // The engine's exit code, which the program takes over as its own.
    virtual void TakeExitCode(DWORD code) = 0;
    // Where the program counts the files its extractions failed to write: one count for its
    // whole run, so that only the first failure of all shows a box.
    virtual int& ExtractionFailureCount() = 0;
};
