// How long the launcher takes from its start to the engine's start, for a small and a large
// package. Run under Wine by scripts/bench-setup-start.sh; prints figures, asserts nothing.
#include <windows.h>

#include <cstdio>
#include <random>
#include <string>

#include "foundation/binary_file.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"
#include "package/package_writer.h"

namespace {

// The waits the flow prescribes, as main prints them: 1000 + 1000 + 500 + 1000 ms. They are
// subtracted from the best time.
constexpr int64_t kPrescribedWaitMs = 3500;

// Half text-like, half random: the launcher inflates it as it would a real product.
std::string MixedBytes(size_t size, unsigned seed) {
    // The same seed always gives the same payload.
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 65536) % 2 ? static_cast<char>(generator()) : static_cast<char>("setup data "[i % 11]);
    return bytes;
}

int64_t ReportTick(const std::string& report) {
    size_t at = report.find("StartTick=");
    // 10 is the length of "StartTick="; the text up to the next carriage return goes to ParseInt64
    // with -1 as its second argument. A missing key gives -1.
    return at == std::string::npos ? -1 : ParseInt64(report.substr(at + 10, report.find('\r', at) - at - 10), -1);
}

// Milliseconds from starting the launcher to the engine's first instruction; -1 on failure.
int64_t TimeToEngine(const std::string& launcher, size_t payload, const std::string& folder) {
    // Builds a package of Engine.exe from the launcher's folder, an Engine.ini pointing
    // TargetFolder at folder\installed, and the payload; runs it hidden; then reads the start tick
    // from the report the engine leaves in that target folder.
    PackageLayout layout;
    if (!ReadWholeFile(launcher, layout.Stub)) return -1;
    layout.LanguageTable = "\x02\x01" "English\x01s0=Benchmark Setup\x01\x02";
    layout.AgentRecord = "|||agent.exe|||";
    layout.CompressionLevel = 6;
    std::string target = folder + "installed";
    layout.Files = {{"Engine.exe", FolderOf(launcher) + "Engine.exe", "", 0, true, ""},
                    {"Engine.ini", "", "[Engine]\r\nTargetFolder=" + target + "\r\n", 0, false, ""},
                    {"payload.bin", "", MixedBytes(payload, 7), 0, false, ""}};
    std::string setup = folder + "setup.exe";
    if (!WritePackage(layout, setup).empty()) return -1;

    std::string line = "\"" + setup + "\" /hide";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // the launcher's trace lines are not wanted here
    PROCESS_INFORMATION info{};
    // Taken just before the launcher starts and compared with the engine's tick, so both must come
    // from GetTickCount's clock.
    DWORD started = GetTickCount();
    if (!CreateProcessA(setup.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    // Waits up to ten minutes without checking the result; if the report is then missing, the
    // round counts as -1.
    WaitForSingleObject(process.Get(), 600000);
    std::string report;
    ReadWholeFile(target + "\\engine-report.txt", report);
    int64_t tick = ReportTick(report);
    // Removed so a later round cannot read this round's report.
    DeleteFileA((target + "\\engine-report.txt").c_str());
    RemoveDirectoryA(target.c_str());
    DeleteFileA(setup.c_str());
    // A start at 1,000,000 and an engine tick of 1,004,200 give 4200 ms, printed as 700 ms beyond
    // the waits.
    return tick < 0 ? -1 : tick - static_cast<int64_t>(started);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: setup_start_bench LAUNCHER.EXE\n");
        return 2;
    }
    std::string folder = TempFolder(true) + "vellum_bench\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::printf("launcher start to engine start (hidden run; the flow itself waits 3500 ms: the first\n"
                "timer tick at 1000 ms, 1000 ms before extraction, 500 ms at its end, 1000 ms after)\n");
    for (size_t megabytes : {1, 100}) {
        int64_t best = -1;
        for (int round = 0; round < 3; ++round) {
            int64_t ms = TimeToEngine(argv[1], megabytes * 1048576, folder);
            // Keeps the smallest result that is not negative; if all three rounds fail, best stays
            // -1.
            if (ms >= 0 && (best < 0 || ms < best)) best = ms;
        }
        std::printf("  %3zu MB package: %lld ms (best of 3), %lld ms beyond the prescribed waits\n", megabytes,
                    static_cast<long long>(best), static_cast<long long>(best - kPrescribedWaitMs));
    }
    RemoveDirectoryA(folder.c_str());
    return 0;
}
