// The HTTP client against real servers on 127.0.0.1: nginx for the normal paths, the fault
// server for what nginx will not do on demand. Each fault is checked for its error text and for
// the old target left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "foundation/unique_window_win32.h"
#include "http_servers.h"
#include "message_window.h"
#include "support/file_text.h"
#include "test_support.h"
#include "transfer/http_client_win32.h"
#include "transfer/wininet_api_win32.h"
#include "ui/prog_bar.h"

namespace {

// This text is written into a target before each failing download. Comparing it afterwards proves
// the target was neither overwritten nor replaced.
constexpr char kOldTarget[] = "the old target, which a failed download must leave alone";

// One record per progress callback. Position events use Value and Total, and file-name and text
// events use Text.
struct ProgressEvent {
    int Kind;
    int Value;
    int Total;
    std::string Text;
};

// A progress object that records its events and shows nothing.
class RecordingProgress {
public:
    // The handler captures this, so a copied or moved object would still fill the original's
    // events. events_ is declared before bar_, so it is built before the bar and destroyed after
    // it.
    RecordingProgress() : bar_(nullptr, nullptr) {
        bar_.EventHandler = [this](TProgBar&, int kind, int value, int total, const std::string& text) {
            events_.push_back({kind, value, total, text});
        };
    }
    TProgBar* Bar() { return &bar_; }
    const std::vector<ProgressEvent>& Events() const { return events_; }
    int Count(int kind) const {
        int count = 0;
        for (const ProgressEvent& event : events_) count += event.Kind == kind ? 1 : 0;
        return count;
    }

private:
    std::vector<ProgressEvent> events_;
    TProgBar bar_;
};

// Clears the process-wide abort flag first, since an earlier test may have left it set. It checks
// that the returned text equals the error out-parameter and returns that text; memory stays unused
// because a target file is given.
std::string Download(const std::string& url, const std::string& target, TProgBar* progress = nullptr) {
    std::string memory, error;
    HTTP_SetAbort(false);
    const std::string result = HTTP_DownloadFile(nullptr, url, target, memory, progress, error);
    EXPECT_EQ(result, error);
    return error;
}

// Files named like the target's leftovers: target + "." + anything.
std::vector<std::string> FilesBeside(const std::string& target) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    // Under the Windows wildcard rules, a trailing ".*" also matches no extension, so the target
    // itself is listed. The tests count on this. Only bare names are returned, and the list is
    // empty when nothing matches.
    HANDLE search = FindFirstFileA((target + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

TEST(HttpDownloadTest, FetchesAFileWithItsProgressCalls) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    // The chunk is a tenth of the size, but at most 8192 bytes and at least one. So 1000000 bytes
    // need 123 reads, giving a total of 124. 90 bytes read 9 at a time give 10 reads and a total
    // of 11.
    const struct {
        const char* name;
        size_t size;
        int total;      // ceil(size / chunk) + 1
        int textCalls;  // reads that brought bytes
    } cases[] = {
        {"five.bin", 5, 6, 5},                // a tenth of 5 is 0: one byte per read
        {"million.bin", 1000000, 124, 123},   // 8192 bytes per read
        {"ninety.bin", 90, 11, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = FaultPattern(c.size);
        ASSERT_TRUE(WriteFileText(servers.WebRoot + c.name, body));
        TestFolder folder;
        const std::string target = folder.File(c.name);
        RecordingProgress progress;
        EXPECT_EQ(Download(servers.WebUrl(c.name), target, progress.Bar()), "");
        // EXPECT_TRUE on == rather than EXPECT_EQ keeps a failure message from printing a body of
        // up to a million bytes.
        EXPECT_TRUE(FileText(target) == body);
        EXPECT_TRUE(FilesBeside(target).size() == 1) << "only the target itself, no leftover";

        const std::vector<ProgressEvent>& events = progress.Events();
        // Asserted so that indexing the first two events below stays in range.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0].Kind, kProgressPosition);
        EXPECT_EQ(events[0].Value, 1);
        EXPECT_EQ(events[0].Total, c.total);
        EXPECT_EQ(events[1].Kind, kProgressFileName);
        EXPECT_EQ(events[1].Text, c.name);
        // Exactly one position event, the first, which sets the range. All later progress is
        // reported as text.
        EXPECT_EQ(progress.Count(kProgressPosition), 1);
        EXPECT_EQ(progress.Count(kProgressText), c.textCalls);
        EXPECT_EQ(events.back().Kind, kProgressText);
    }
}

TEST(HttpDownloadTest, TheLastProgressTextCountsEveryByte) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    // 300000 bytes are 292.97 KB, shown with one decimal as "293.0".
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "rate.bin", FaultPattern(300000)));
    TestFolder folder;
    RecordingProgress progress;
    EXPECT_EQ(Download(servers.WebUrl("rate.bin"), folder.File("rate.bin"), progress.Bar()), "");
    // Above 100 KB the figures are kilobytes.
    EXPECT_EQ(progress.Events().back().Text.substr(0, 15), "293.0/293.0 KB ");
}

TEST(HttpDownloadTest, IntoMemoryAndWithoutSchemeOrLength) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "description.ini", "[Update]\r\nVersion=2.0\r\n"));
    const struct {
        std::string url;
        std::string body;
    } cases[] = {
        // Without a scheme the URL is taken as plain HTTP.
        {servers.WebUrl("description.ini").substr(7), "[Update]\r\nVersion=2.0\r\n"},
        // Without Content-Length the whole body arrives.
        {servers.FaultUrl("chunked/20000/info.txt"), FaultPattern(20000)},
        {servers.FaultUrl("close/3000/info.txt"), FaultPattern(3000)},
    };
    for (const auto& c : cases) {
        // Both start as "stale" so the checks prove the body replaced memory and the error text
        // was cleared. The empty target means the download goes into memory.
        std::string memory = "stale", error = "stale";
        HTTP_SetAbort(false);
        EXPECT_EQ(HTTP_DownloadFile(nullptr, c.url, "", memory, nullptr, error), "") << c.url;
        EXPECT_TRUE(memory == c.body) << c.url << ": " << memory.size() << " bytes";
    }
}

TEST(HttpDownloadTest, MemoryTakesNoMoreThanItsLimit) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    // One byte over the memory limit.
    const size_t tooLarge = kMaxMemoryDownload + 1;
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "huge.ini", std::string(tooLarge, 'x')));
    const std::string refused = " --- Error downloading file (" + MemoryLimitText() + ")";
    // Refused by its length before a byte is read, or, without a length, once the limit is passed.
    for (const std::string& url : {servers.WebUrl("huge.ini"), servers.FaultUrl("chunked/" + std::to_string(tooLarge) + "/huge.ini")}) {
        std::string memory, error;
        HTTP_SetAbort(false);
        EXPECT_EQ(HTTP_DownloadFile(nullptr, url, "", memory, nullptr, error), "huge.ini" + refused) << url;
        // Even when refused, memory never holds more than the limit.
        EXPECT_LE(memory.size(), static_cast<size_t>(kMaxMemoryDownload)) << url;
    }
    // Exactly the limit is taken.
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "limit.ini", std::string(kMaxMemoryDownload, 'y')));
    std::string memory, error;
    HTTP_SetAbort(false);
    EXPECT_EQ(HTTP_DownloadFile(nullptr, servers.WebUrl("limit.ini"), "", memory, nullptr, error), "");
    EXPECT_EQ(memory.size(), static_cast<size_t>(kMaxMemoryDownload));
}

TEST(HttpDownloadTest, ABodyWithoutLengthNeverReplacesAFile) {
    // WinINet reads a cut chunked body to its end without an error, like a whole one.
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Fault, 0);
    // Without a length, a cut body cannot be told from a whole one. So the chunked, the
    // close-delimited and the cut chunked answers must all be refused alike.
    for (const char* path : {"chunked/50000/package.exe", "close/50000/package.exe", "chunked-cut/50000/20000/package.exe"}) {
        TestFolder folder;
        const std::string target = folder.File("package.exe");
        ASSERT_TRUE(WriteFileText(target, kOldTarget));
        EXPECT_EQ(Download(servers.FaultUrl(path), target),
                  "package.exe --- Error downloading file (the server sent no length, so the file cannot be checked)")
            << path;
        EXPECT_TRUE(FileText(target) == kOldTarget) << path;
        // No partial or numbered file is left beside the target.
        EXPECT_EQ(FilesBeside(target), std::vector<std::string>{"package.exe"}) << path;
    }
}

TEST(HttpDownloadTest, ASecondDownloadDeletesTheNumberedLeftoversOnly) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "again.exe", "new contents"));
    TestFolder folder;
    const std::string target = folder.File("again.exe");
    // The numbered names, including the largest 32-bit value, must be deleted. The non-numeric
    // ".old" must survive.
    for (const char* name : {"again.exe", "again.exe.17", "again.exe.4294967295", "again.exe.old"})
        ASSERT_TRUE(WriteFileText(folder.File(name), kOldTarget));
    EXPECT_EQ(Download(servers.WebUrl("again.exe"), target), "");
    EXPECT_EQ(FileText(target), "new contents");
    EXPECT_FALSE(FileExists(folder.File("again.exe.17")));
    EXPECT_FALSE(FileExists(folder.File("again.exe.4294967295")));
    EXPECT_EQ(FileText(folder.File("again.exe.old")), kOldTarget);
}

TEST(HttpDownloadTest, TheCredentialPathSendsUserAndPassword) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Fault, 0);
    TestFolder folder;
    const std::string target = folder.File("secret.bin");
    std::string memory, error;
    // Without a scheme: the host and port are connected, the rest is asked for.
    const std::string url = servers.FaultUrl("auth/4000/secret.bin").substr(7);
    HTTP_SetAbort(false);
    EXPECT_EQ(HTTP_DownloadFile_Incremental(nullptr, url, target, "user", "secret", memory, nullptr, error), "");
    EXPECT_TRUE(FileText(target) == FaultPattern(4000));

    // The old text is put back before the wrong password, so the check after it shows the 401 left
    // the target alone.
    ASSERT_TRUE(WriteFileText(target, kOldTarget));
    HTTP_SetAbort(false);
    EXPECT_EQ(HTTP_DownloadFile_Incremental(nullptr, url, target, "user", "wrong", memory, nullptr, error),
              "secret.bin --- Error downloading file (HTTP 401 Unauthorized)");
    EXPECT_EQ(FileText(target), kOldTarget);
}

TEST(HttpDownloadTest, EachFaultHasItsTextAndLeavesTheTarget) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Fault, 0);
    const struct {
        std::string url;
        std::string error;
        std::vector<std::string> orErrors = {};  // where timing decides which text the system gives
    } cases[] = {
        {servers.FaultUrl("len0/package.exe"), servers.FaultUrl("len0/package.exe") + " --- File Not Found !"},
        {servers.WebUrl("missing/package.exe"), servers.WebUrl("missing/package.exe") + " --- File Not Found !"},
        {servers.FaultUrl("status/404/package.exe"), servers.FaultUrl("status/404/package.exe") + " --- File Not Found !"},
        {servers.FaultUrl("status/500/package.exe"),
         "package.exe --- Error downloading file (HTTP 500 Internal Server Error)"},
        {servers.FaultUrl("short/100000/40000/package.exe"),
         "package.exe --- Error downloading file (40000 of 100000 bytes received)"},
        // A reset reads as a failed read, as an early end when the bytes before it came first, or,
        // when it comes before the headers were read (a busy machine), as no answer at all.
        {servers.FaultUrl("cut/100000/40000/package.exe"), "package.exe --- Error downloading file (Connection reset by peer)",
         {"package.exe --- Error downloading file (40000 of 100000 bytes received)",
          "Unable to open Internet Connection: " + servers.FaultUrl("cut/100000/40000/package.exe")}},
        {servers.ClosedUrl("package.exe"), "Unable to open Internet Connection: " + servers.ClosedUrl("package.exe")},
    };
    // Created once for all cases. After each download it waits for a debug line made of the
    // process id and the error, under the incremental function's name, even though
    // HTTP_DownloadFile was called.
    DebugViewer viewer;
    for (const auto& c : cases) {
        TestFolder folder;
        const std::string target = folder.File("package.exe");
        ASSERT_TRUE(WriteFileText(target, kOldTarget));
        const std::string error = Download(c.url, target);
        // An error that matches one of the alternatives passes without comparison. With no
        // alternatives, the main text is always compared.
        if (std::find(c.orErrors.begin(), c.orErrors.end(), error) == c.orErrors.end()) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_TRUE(FileText(target) == kOldTarget) << "the target was changed: " << c.url;
        EXPECT_EQ(FilesBeside(target), std::vector<std::string>{"package.exe"}) << "a part was left: " << c.url;
        EXPECT_TRUE(viewer.WaitFor(std::to_string(GetCurrentProcessId()) + " HTTP_DownloadFile_Incremental: " + error))
            << c.url;
    }
}

// Like the launcher's main window: a close request sets the abort flag.
bool closeSeen = false;
LRESULT CALLBACK AbortingWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Returns 0 without calling DefWindowProcA, so the window is not destroyed here. UniqueWindow
    // destroys it at the end of the test.
    if (message == WM_CLOSE) {
        closeSeen = true;
        HTTP_SetAbort(true);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void CALLBACK CloseOwnerOnce(HWND owner, UINT, UINT_PTR id, DWORD) {
    // Killing the timer first makes it fire once. The posted WM_CLOSE reaches the window procedure
    // only while this thread's messages are dispatched, which here has to happen during the
    // download.
    KillTimer(owner, id);
    PostMessageA(owner, WM_CLOSE, 0, 0);
}

TEST(HttpDownloadTest, ClosingTheWindowAbortsASlowDownload) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Fault, 0);
    // The global may still be set from an earlier run of this test.
    closeSeen = false;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = AbortingWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumAbortTest";
    // Declared before the window, so the window is destroyed before its class.
    const UniqueWindowClass registered(windowClass);
    const UniqueWindow window(CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                              nullptr, windowClass.hInstance, nullptr));
    ASSERT_NE(window.Get(), nullptr);
    SetTimer(window.Get(), 1, 500, CloseOwnerOnce);

    TestFolder folder;
    const std::string target = folder.File("slow.exe");
    ASSERT_TRUE(WriteFileText(target, kOldTarget));
    const DWORD started = GetTickCount();
    // 200 KB at 1 KB every 50 ms would take ten seconds.
    EXPECT_EQ(Download(servers.FaultUrl("slow/204800/50/slow.exe"), target), "Download Aborted");
    EXPECT_TRUE(closeSeen);
    // GetTickCount arithmetic is unsigned, so a wrap between the two readings still gives the
    // elapsed time. Eight seconds lies well under the ten the whole transfer would take.
    EXPECT_LT(GetTickCount() - started, 8000u);
    EXPECT_EQ(FileText(target), kOldTarget);
    EXPECT_EQ(FilesBeside(target), std::vector<std::string>{"slow.exe"});
    // Clears the flag the window procedure set, so later tests do not start aborted.
    HTTP_SetAbort(false);
}

TEST(HttpDownloadTest, SizeQueryAndConnectionTest) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "sized.bin", FaultPattern(123456)));
    EXPECT_EQ(HTTP_GetFileSize(servers.WebUrl("sized.bin")), 123456);
    // Asked for its first byte, the server sends nothing more of the file.
    std::istringstream log(FileText(servers.Folder + "\\nginx-access.log"));
    // Each GET of the file must log status 206 with one body byte. Two such lines are expected:
    // the touch and the query.
    int sizeRequests = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.find("GET /sized.bin ") == std::string::npos) continue;
        ++sizeRequests;
        EXPECT_NE(line.find("\" 206 1 "), std::string::npos) << line;
    }
    EXPECT_EQ(sizeRequests, 2) << "the touch and the query";
    // A server that ignores the range answers with the whole length.
    EXPECT_EQ(HTTP_GetFileSize(servers.FaultUrl("short/2000/0/x.bin")), 2000);
    EXPECT_EQ(HTTP_GetFileSize(servers.WebUrl("missing.bin")), -1);
    EXPECT_EQ(HTTP_GetFileSize(servers.FaultUrl("chunked/10/x.bin")), -1);
    EXPECT_EQ(HTTP_GetFileSize(servers.ClosedUrl("x.bin")), -1);

    std::string text = "stale";
    // A working connection returns true and empties the text.
    EXPECT_TRUE(HTTP_CheckConnection(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(HTTP_IsConnected());
}

TEST(HttpDownloadTest, TheLibraryIsLoadedAgainAfterItWasUnloaded) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    ASSERT_TRUE(WriteFileText(servers.WebRoot + "twice.txt", "twice"));
    for (int round = 0; round < 2; ++round) {
        std::string memory, error;
        HTTP_SetAbort(false);
        EXPECT_EQ(HTTP_DownloadFile(nullptr, servers.WebUrl("twice.txt"), "", memory, nullptr, error), "");
        EXPECT_EQ(memory, "twice");
        // Loaded again in the second round after the previous round's unload, so unloading does
        // not break later downloads.
        EXPECT_TRUE(InternetLibraryLoaded());
        HTTP_UnloadLibrary();
        EXPECT_FALSE(InternetLibraryLoaded());
    }
}

}  // namespace
