/*
 * Finds the programs built beside the launcher, makes a fresh folder for each test, and starts
 * programs in two ways. One way runs a program with its output on a pipe; the other hands it
 * detached to a Unix env process under Wine. RunAndCapture polls the child every 20 ms and empties
 * the pipe between waits. After timeoutMs it kills the child and reports exit code 99. TestFolder
 * names combine the process id with a static counter, so folders made by one test process get
 * distinct paths.
 */
#include "test_support.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/folder_tree_win32.h"
#include "foundation/path_utils.h"
#include "foundation/unique_handle_win32.h"

std::string LauncherPath() {
    std::string path = LAUNCHER_EXE;
    // The build-time path may use '/', and BuiltProgram's rfind('\\') needs backslashes to find
    // the folder.
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string BuiltProgram(const std::string& name) {
    std::string launcher = LauncherPath();
    // For example "C:\\b\\launcher.exe" gives "C:\\b\\SampleApp.exe"; with no backslash, npos + 1
    // wraps to 0 and only the name is returned.
    return launcher.substr(0, launcher.rfind('\\') + 1) + name;
}

std::string EnginePath() {
    return BuiltProgram("Engine.exe");
}

std::string ReportValue(const std::string& report, const std::string& key) {
    size_t at = report.find(key + "=");
    while (at != std::string::npos && at != 0 && report[at - 1] != '\n') at = report.find(key + "=", at + 1);
    if (at == std::string::npos) return "<missing " + key + ">";
    size_t start = at + key.size() + 1;
    // With no "\r\n" after the value, npos - start is still huge, so substr takes the rest of the
    // report.
    return report.substr(start, report.find("\r\n", start) - start);
}

TestFolder::TestFolder(const std::string& root) {
    std::string base = root;
    if (base.empty()) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        base = temp;
    }
    static int counter = 0;
    path_ = base + "vellum_test_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    // Process ids come round again in every new Wine session: what a killed test left under the
    // same name must not be taken for this test's output.
    DeleteFolderTree(path_, true);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TestFolder::~TestFolder() {
    DeleteFolderTree(path_, true);
}

ProcessResult RunAndCapture(const std::string& program, const std::string& arguments, uint32_t timeoutMs) {
    ProcessResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueHandle readEnd, writeEnd;
    if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inherit, 0)) return result;
    // Only the write end is handed to the child; the read end is made non-inheritable.
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    PROCESS_INFORMATION info{};
    // bInheritHandles is TRUE so the pipe's write end reaches the child as its output and error.
    if (!CreateProcessA(program.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info))
        return result;
    UniqueHandle process(info.hProcess), thread(info.hThread);
    writeEnd.Reset();  // the child holds the only write end now, so reading ends when it exits
    result.Started = true;
    result.ProcessId = info.dwProcessId;

    // Read until the program ends, then what is left. Programs it starts may inherit the pipe
    // and keep it open, so the end of the pipe is never waited for.
    auto drain = [&] {
        DWORD available = 0;
        char buffer[4096];
        // Reading only what PeekNamedPipe reports means ReadFile never blocks on an empty pipe
        // that a grandchild still holds open.
        while (PeekNamedPipe(readEnd.Get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            DWORD got = 0;
            if (!ReadFile(readEnd.Get(), buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0)
                break;
            result.Output.append(buffer, got);
        }
    };
    DWORD start = GetTickCount();
    while (WaitForSingleObject(process.Get(), 20) == WAIT_TIMEOUT) {
        drain();
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
        if (GetTickCount() - start > timeoutMs) {
            TerminateProcess(process.Get(), 99);
            // The 99 stands in for the exit code, and Output keeps what was read before the kill.
            result.ExitCode = 99;
            return result;
        }
    }
    // A last drain collects what the program wrote just before it ended.
    drain();
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    result.ExitCode = code;
    return result;
}

bool StartInOwnWineProcess(const std::string& program, const std::string& arguments,
                           const std::vector<std::string>& unixSettings) {
    // For example settings {"LC_ALL=C"} with no arguments give: env LC_ALL=C wine "program".
    std::string commandLine = "env";
    for (const std::string& setting : unixSettings) commandLine += " " + setting;
    commandLine += " wine \"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // An inheritable handle on NUL takes the detached program's output and errors.
    UniqueHandle discard(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = discard.Get();
    startup.hStdError = discard.Get();
    // A Unix program: Wine runs it with a process of its own and hands back no handle.
    PROCESS_INFORMATION info{};
    if (!CreateProcessA("Z:\\usr\\bin\\env", mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    // The handles are only closed; the program is never waited for.
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    return true;
}

#include <gtest/gtest.h>

#include "foundation/binary_file.h"
#include "package/package_writer.h"

void WriteLauncherWithPackage(PackageLayout layout, const std::string& path) {
    // layout is a copy, so replacing its Stub leaves the caller's layout as it was.
    ASSERT_TRUE(ReadWholeFile(LauncherPath(), layout.Stub));
    ASSERT_EQ(WritePackage(layout, path), "");
}

void TerminateWindowOwners(const std::string& className) {
    // Each round ends the owner of one window of the class; 20 rounds cap the loop should a window
    // outlive its owner's termination.
    for (int attempt = 0; attempt < 20; ++attempt) {
        HWND window = FindWindowA(className.c_str(), nullptr);
        if (!window) return;
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
        if (process.Valid()) {
            TerminateProcess(process.Get(), 1);
            // The wait lets the process and its window go before the next FindWindowA, so the same
            // window is not found again.
            WaitForSingleObject(process.Get(), 5000);
        }
    }
}
