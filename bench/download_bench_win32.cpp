// Download throughput under Wine: HTTP_DownloadFile with the launcher's progress reporter next to
// a bare WinINet loop (open, read 8192 bytes at a time, write, nothing else) on the same URL,
// taking turns, and the peak memory of the process. Usage: download_bench URL FOLDER [ROUNDS]
#include <windows.h>
#include <psapi.h>
#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock_win32.h"
#include "foundation/unique_handle_win32.h"
#include "transfer/http_client_win32.h"
#include "transfer/wininet_api_win32.h"
#include "ui/progress_window_win32.h"

namespace {

// The platform's limit here: what WinINet delivers with nothing around it.
int64_t BareLoop(const std::string& url, const std::string& path, DWORD readSize) {
    // INTERNET_FLAG_RELOAD makes each round fetch from the server rather than from WinINet's
    // cache. Returns the bytes read, or -1 when the request or the file cannot be opened.
    UniqueInternetHandle internet(InternetOpenA("bench", INTERNET_OPEN_TYPE_PRECONFIG, "", nullptr, 0));
    UniqueInternetHandle request(InternetOpenUrlA(internet.Get(), url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0));
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!request.Valid() || !file.Valid()) return -1;
    // Static 64 KiB buffer: readSize must not exceed 65536, the largest size main passes.
    static char buffer[65536];
    int64_t total = 0;
    DWORD count = 0;
    // Ends on a failed read or a zero count, the end of the data; a failure midway returns a
    // partial total, which main then reports as another size.
    while (InternetReadFile(request.Get(), buffer, readSize, &count) && count > 0) {
        DWORD written = 0;
        WriteFile(file.Get(), buffer, count, &written, nullptr);
        total += count;
    }
    return total;
}

// Clears the abort flag before each download, then takes the size from the file on disk rather
// than from the client, so it can be compared with BareLoop's byte count; -1 on any error.
int64_t Client(const std::string& url, const std::string& path, bool withProgress) {
    std::string memory, error;
    HTTP_SetAbort(false);
    HTTP_DownloadFile(nullptr, url, path, memory, withProgress ? &LauncherProgBar() : nullptr, error);
    if (!error.empty()) {
        std::printf("client error: %s\n", error.c_str());
        return -1;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // Joins the two halves into 64 bits: high 1 and low 0 give 4294967296.
    return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// The peak working set of this process in MiB, so a later reading includes the largest download of
// all rounds.
double PeakMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: download_bench URL FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string url = argv[1], folder = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string bareFile = folder + "\\bare.bin", clientFile = folder + "\\client.bin";
    double bare = 0, bare64 = 0, client = 0, clientQuiet = 0;
    int64_t bytes = 0;
    // Read before any download, so the two printed peaks show what the downloads added.
    const double peakBefore = PeakMiB();
    // Each way once per round, taking turns, so that a slow moment of the machine hits all.
    for (int round = 0; round < rounds; ++round) {
        double start = Seconds();
        // The 8 KB loop's byte count is the reference size that every other way of the round is
        // checked against.
        bytes = BareLoop(url, bareFile, 8192);
        bare += Seconds() - start;
        start = Seconds();
        if (BareLoop(url, bareFile, 65536) != bytes) std::printf("the 64 KB loop read another size\n");
        bare64 += Seconds() - start;
        start = Seconds();
        if (Client(url, clientFile, true) != bytes) std::printf("the client wrote another size\n");
        client += Seconds() - start;
        start = Seconds();
        if (Client(url, clientFile, false) != bytes) std::printf("the client wrote another size\n");
        clientQuiet += Seconds() - start;
        // Both files go each round, so no download finds one from an earlier round in its place.
        DeleteFileA(bareFile.c_str());
        DeleteFileA(clientFile.c_str());
    }
    // Decimal MB over all rounds, to match the times summed over all rounds: 50,000,000 bytes and
    // 3 rounds give 150 MB, and a summed 3 s gives 50 MB/s.
    const double megabytes = static_cast<double>(bytes) / 1e6 * rounds;
    std::printf("%lld bytes, %d rounds, each way once a round\n", static_cast<long long>(bytes), rounds);
    std::printf("bare WinINet loop, 8 KB reads:                %7.1f MB/s\n", megabytes / bare);
    std::printf("bare WinINet loop, 64 KB reads:               %7.1f MB/s\n", megabytes / bare64);
    // Same bytes both ways, so bare / client is the client's speed as a share of the 8 KB loop's:
    // 3 s against 4 s gives 0.75.
    std::printf("HTTP_DownloadFile with the progress reporter: %7.1f MB/s = %.2f of the 8 KB loop\n",
                megabytes / client, bare / client);
    std::printf("HTTP_DownloadFile without a progress object:  %7.1f MB/s = %.2f of the 8 KB loop\n",
                megabytes / clientQuiet, bare / clientQuiet);
    std::printf("peak working set: %.1f MiB at the start, %.1f MiB after all downloads\n", peakBefore, PeakMiB());
    return 0;
}
