#include "test_support.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "foundation/unique_handle_win32.h"

std::string LauncherPath() {
    std::string path = LAUNCHER_EXE;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

TempFolder::TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    path_ = std::string(base) + "vellum_test_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    WIN32_FIND_DATAA found;
    std::unique_ptr<void, decltype(&FindClose)> search(FindFirstFileA((path_ + "\\*").c_str(), &found), &FindClose);
    if (search.get() != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..") DeleteFileA((path_ + "\\" + name).c_str());
        } while (FindNextFileA(search.get(), &found));
    } else {
        search.release();
    }
    RemoveDirectoryA(path_.c_str());
}

ProcessResult RunAndCapture(const std::string& program, const std::string& arguments, uint32_t timeoutMs) {
    ProcessResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueHandle readEnd, writeEnd;
    if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inherit, 0)) return result;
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
    if (!CreateProcessA(program.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info))
        return result;
    UniqueHandle process(info.hProcess), thread(info.hThread);
    writeEnd.Reset();  // the child holds the only write end now, so reading ends when it exits
    result.Started = true;
    result.ProcessId = info.dwProcessId;

    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) result.Output.append(buffer, got);
    if (WaitForSingleObject(process.Get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 99);
        result.ExitCode = 99;
        return result;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    result.ExitCode = code;
    return result;
}
