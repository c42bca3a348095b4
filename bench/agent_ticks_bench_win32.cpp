// The update agent's resources over 10,000 ticks: its private memory and its GDI and USER object
// counts, read from outside at the start and after 100, 1,000, 5,000 and 10,000 ticks. The ticks are sent to the
// agent's window one after the other (the same handler its one-second timer runs); every 100th
// tick is a forced probe that reads a description from a folder and checks it (nothing new, so
// no box). Run under Wine by scripts/bench-agent-ticks.sh; prints figures, asserts nothing.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "foundation/binary_file.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/unique_handle_win32.h"
#include "package/package_writer.h"

namespace {

constexpr UINT kAgentMessage = WM_USER + 101;  // the agent's requests
constexpr UINT kShutDown = WM_USER + 99;
constexpr WPARAM kPerformUpdateCycle = 31;
constexpr int kTicks = 10000;
constexpr int kProbeEvery = 100;

struct Sample {
    int Ticks = 0;
    SIZE_T PrivateBytes = 0, WorkingSet = 0;
    DWORD Gdi = 0, User = 0, Handles = 0;
};

Sample Measure(HANDLE process, int ticks) {
    Sample sample;
    sample.Ticks = ticks;
    // PagefileUsage: the committed private memory (what PrivateUsage repeats in the larger form).
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        sample.PrivateBytes = counters.PagefileUsage;
        sample.WorkingSet = counters.WorkingSetSize;
    }
    GetProcessHandleCount(process, &sample.Handles);
    sample.Gdi = GetGuiResources(process, GR_GDIOBJECTS);
    sample.User = GetGuiResources(process, GR_USEROBJECTS);
    return sample;
}

// agent.exe (launcher.exe with an agent package) in folder, its settings file (never probing by
// itself) and a publication in folder\pub that offers nothing new.
bool WriteAgent(const std::string& launcher, const std::string& folder) {
    PackageLayout layout;
    if (!ReadWholeFile(launcher, layout.Stub)) return false;
    layout.IsUpdateAgent = 1;
    layout.LanguageTable = "\x02\x01" "English\x01s0=Benchmark Agent\x01\x02";
    layout.AgentRecord = "|" + folder + "pub|upd.info|agent.exe|token|0|";
    layout.Files = {{"readme.txt", "", "agent", 0, false, ""}};
    if (!WritePackage(layout, folder + "agent.exe").empty()) return false;
    OutputFile settings(folder + "upd.original");
    settings.Write("[OriginalSetup]\r\nVersionOriginal=5\r\nProbeSecondsInterval=-1\r\n");
    settings.Close();
    if (!CreateDirectoryA((folder + "pub").c_str(), nullptr)) return false;
    OutputFile description(folder + "pub\\upd.info");
    description.Write("[NewSetup]\r\nVersionNew=5\r\nStamp=1\r\n");
    description.Close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: agent_ticks_bench LAUNCHER.EXE\n");
        return 2;
    }
    const std::string folder = TempFolder(true) + "vellum_agent_ticks\\";
    DeleteFolderTree(folder, true);
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!WriteAgent(argv[1], folder)) {
        std::fprintf(stderr, "cannot write the agent into %s\n", folder.c_str());
        return 1;
    }
    // The agent's trace lines also go to its standard output: not into these figures.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    UniqueHandle nul(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = nul.Get();
    PROCESS_INFORMATION info{};
    std::string line = "\"" + folder + "agent.exe\" /DELAY=0";
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) return 1;
    UniqueHandle starter(info.hProcess), starterThread(info.hThread);
    WaitForSingleObject(starter.Get(), 30000);
    HWND agent = nullptr;
    for (int i = 0; i < 100 && !(agent = FindWindowA(".AutoUpdate.X_agent", nullptr)); ++i) Sleep(100);
    if (!agent) {
        std::fprintf(stderr, "the agent's work copy did not start\n");
        return 1;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(agent, &processId);
    UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));

    std::printf("%8s %14s %14s %8s %6s %6s\n", "ticks", "private bytes", "working set", "handles", "GDI", "USER");
    auto print = [](const Sample& s) {
        std::printf("%8d %14lu %14lu %8lu %6lu %6lu\n", s.Ticks, static_cast<unsigned long>(s.PrivateBytes),
                    static_cast<unsigned long>(s.WorkingSet), static_cast<unsigned long>(s.Handles),
                    static_cast<unsigned long>(s.Gdi), static_cast<unsigned long>(s.User));
        std::fflush(stdout);
    };
    print(Measure(process.Get(), 0));
    const DWORD start = GetTickCount();
    for (int tick = 1; tick <= kTicks; ++tick) {
        if (tick % kProbeEvery == 0) SendMessageA(agent, kAgentMessage, kPerformUpdateCycle, 1);
        SendMessageA(agent, WM_TIMER, 1, 0);
        if (tick == 100 || tick == 1000 || tick == 5000 || tick == kTicks) print(Measure(process.Get(), tick));
    }
    std::printf("%d ticks (%d of them probes) in %.1f s\n", kTicks, kTicks / kProbeEvery,
                (GetTickCount() - start) / 1000.0);
    PostMessageA(agent, kShutDown, 0, 0);
    for (int i = 0; i < 100 && IsWindow(agent); ++i) Sleep(100);
    DeleteFolderTree(folder, true);
    return 0;
}
