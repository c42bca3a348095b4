// Helpers for tests that run programs under Wine and look at what they did.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file_presence_win32.h"

// Path of the freshly built launcher.exe, with backslashes.
std::string LauncherPath();
// A program built beside launcher.exe (Engine.exe, SampleApp.exe, vpack.exe).
std::string BuiltProgram(const std::string& name);
// The reference engine built beside it.
std::string EnginePath();
// A value of the engine's report ("Key=value" lines); the first one of the key.
std::string ReportValue(const std::string& report, const std::string& key);
// A new empty folder below the temporary folder (or below `root`, a folder with separator),
// removed with its files by the destructor.
class TestFolder {
public:
    explicit TestFolder(const std::string& root = "");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

struct ProcessResult {
    bool Started = false;
    uint32_t ProcessId = 0;
    uint32_t ExitCode = 0;
    std::string Output;  // everything the program wrote to its standard output
};
// Starts the program with its standard output on a pipe and waits for it to end.
ProcessResult RunAndCapture(const std::string& program, const std::string& arguments, uint32_t timeoutMs = 60000);
// Starts a Windows program in a Unix process of its own ("env NAME=value ... wine program
// arguments"), so that Unix settings such as LC_ALL or WINEDLLOVERRIDES reach it: Wine gives a
// program started by CreateProcess the Unix environment of its parent, whatever the
// environment block says. The program runs detached, with its output discarded; find it by its
// windows. False when the Unix process could not be started.
bool StartInOwnWineProcess(const std::string& program, const std::string& arguments,
                           const std::vector<std::string>& unixSettings);

struct PackageLayout;
// Writes the real launcher with the package of `layout` appended (its stub is replaced by
// launcher.exe) to path.
void WriteLauncherWithPackage(PackageLayout layout, const std::string& path);
// Ends every process that owns a top-level window of the class (cleanup after a failed test).
void TerminateWindowOwners(const std::string& className);
