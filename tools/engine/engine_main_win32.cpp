// Engine.exe: the reference installer engine. The launcher starts it from the work folder after
// extraction; it installs the files its instruction file names, writes a report of what it saw
// and did, removes the completion atom once it has completed, and ends with the exit code the
// instructions give.
#include <windows.h>

#include <optional>
#include <string>

#include "engine_instructions.h"
#include "foundation/binary_file.h"
#include "foundation/command_line.h"
#include "foundation/command_line_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/ini_file_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_window_win32.h"
#include "setup/engine_contract.h"

namespace {

constexpr int kExitBadInstructions = 2;
constexpr int kExitInstallFailed = 4;
constexpr char kReportName[] = "engine-report.txt";
constexpr char kFallbackReportName[] = "Vellum-engine-report.txt";

class Report {
public:
    void Add(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\r\n"; }
    void Save(const std::string& path) {
        OutputFile out(path);
        out.Write(text_);
        out.Close();
    }

private:
    std::string text_;
};

std::string Expanded(const std::string& text) {
    char buffer[MAX_PATH * 4];
    DWORD length = ExpandEnvironmentStringsA(text.c_str(), buffer, sizeof buffer);
    return length > 0 && length <= sizeof buffer ? std::string(buffer) : text;
}

// The engine's dialog: while a window of this class exists the launcher keeps waiting.
class EngineDialog {
public:
    EngineDialog(const std::string& tag, int milliseconds) {
        if (milliseconds <= 0) return;
        const std::string className = kEngineDialogClassPrefix + tag;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className.c_str();
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass_.emplace(windowClass);
        window_.Reset(CreateWindowExA(0, className.c_str(), "Sample Setup", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 360, 120, nullptr, nullptr,
                                      windowClass.hInstance, nullptr));
        until_ = GetTickCount() + static_cast<DWORD>(milliseconds);
    }
    // Keeps the dialog up, and its messages served, for the time the instructions ask.
    void WaitOut() const {
        if (!window_.Get()) return;
        while (static_cast<int>(until_ - GetTickCount()) > 0) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(20);
        }
    }
    EngineDialog(const EngineDialog&) = delete;
    EngineDialog& operator=(const EngineDialog&) = delete;

private:
    // The class outlives its window: members end in reverse order.
    std::optional<UniqueWindowClass> windowClass_;
    UniqueWindow window_;
    DWORD until_ = 0;
};

// Copies one file from the engine's folder into the target folder; an error text on failure.
std::string Install(const std::string& sourceFolder, const std::string& target, const std::string& name,
                    Report& report) {
    std::string destination = WithSeparator(target, true) + name;
    if (!CopyFileA((WithSeparator(sourceFolder, true) + name).c_str(), destination.c_str(), FALSE))
        return "cannot copy " + name + " to " + target + ": " + LastSystemErrorText();
    report.Add("Installed", destination);
    return std::string();
}

std::string InstallAll(const EngineInstructions& instructions, const std::string& sourceFolder, Report& report) {
    std::string target = Expanded(instructions.TargetFolder);
    report.Add("TargetFolder", target);
    if (!CreateFolderTree(target)) return "cannot create " + target + ": " + LastSystemErrorText();
    for (const std::string& name : instructions.Files) {
        std::string error = Install(sourceFolder, target, name, report);
        if (!error.empty()) return error;
    }
    if (instructions.AgentFile.empty()) return std::string();
    std::string error = Install(sourceFolder, target, instructions.AgentFile, report);
    if (!error.empty()) return error;
    std::string settings = WithSeparator(target, true) + instructions.AgentSettingsFile;
    DeleteFileA(settings.c_str());
    for (const auto& [section, values] : instructions.AgentSettings)
        for (const auto& [key, value] : values)
            if (!WriteIniString(settings, section, key, Expanded(value))) return "cannot write " + settings;
    report.Add("AgentSettings", settings);
    return std::string();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Report report;
    // The system's millisecond count, for measuring how long the launcher took to get here.
    report.Add("StartTick", IntText(GetTickCount()));
    report.Add("CommandLine", RawCommandLine());
    std::string tag = SwitchValue(CommandLineParams(), kThreadTagSwitch, "");
    std::string atomName = kCompletionAtomPrefix + tag;
    ATOM atom = tag.empty() ? 0 : GlobalFindAtomA(atomName.c_str());
    report.Add("ThreadTag", tag);
    report.Add("AtomAtStart", atom ? "1" : "0");
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    report.Add("Show", (startup.dwFlags & STARTF_USESHOWWINDOW) ? IntText(startup.wShowWindow) : "default");

    std::string sourceFolder = OwnFolder(true);
    report.Add("Folder", sourceFolder);
    std::string text;
    EngineInstructions instructions;
    std::string error = ReadWholeFile(sourceFolder + kInstructionFileName, text)
                            ? ParseEngineInstructions(text, instructions)
                            : "the instruction file " + sourceFolder + kInstructionFileName + " is missing";
    if (!error.empty()) {
        report.Add("Error", error);
        report.Add("ExitCode", IntText(kExitBadInstructions));
        report.Save(TempFolder(true) + kFallbackReportName);
        return kExitBadInstructions;
    }

    int exitCode = instructions.ExitCode;
    {
        // The files are copied at the end of the dialog's time, as an engine that asks its user
        // first would, so the work folder must still be there then.
        EngineDialog dialog(tag, instructions.DialogMilliseconds);
        dialog.WaitOut();
        error = InstallAll(instructions, sourceFolder, report);
    }
    if (!error.empty()) {
        report.Add("Error", error);
        exitCode = kExitInstallFailed;
    } else if (instructions.RemoveAtom && atom) {
        GlobalDeleteAtom(atom);  // the setup has completed
        report.Add("AtomRemoved", "1");
    }
    report.Add("ExitCode", IntText(exitCode));
    std::string reportPath = instructions.ReportPath.empty()
                                 ? WithSeparator(Expanded(instructions.TargetFolder), true) + kReportName
                                 : Expanded(instructions.ReportPath);
    report.Save(reportPath);
    return exitCode;
}
