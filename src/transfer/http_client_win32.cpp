#include "transfer/http_client_win32.h"

#include <vector>

#include "foundation/date_time.h"
#include "foundation/debug_output_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/packed_file_time.h"
#include "foundation/path_utils.h"
#include "foundation/system_info_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_find_win32.h"
#include "foundation/unique_handle_win32.h"
#include "transfer/bytes_rate.h"
#include "transfer/download_rules.h"
#include "transfer/wininet_api_win32.h"
#include "ui/prog_bar.h"

namespace {

constexpr char kTouchAgent[] = "HTTP_Connect_2";
constexpr char kDownloadAgent[] = "HTTP_Connect_3";
constexpr DWORD kDownloadTimeoutMs = 180000;
constexpr DWORD kReadBufferSize = 8192;
constexpr DWORD kShowKBAbove = 102400;
constexpr DWORD kShowMBAbove = 0xA00000;
constexpr DWORD kFirstErrorStatus = 400;
// The size query's answer without a Content-Length header.
constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;
// Between reads the windows are served this often; a close request is seen as soon.
constexpr unsigned kPumpIntervalMs = 10;

UniqueInternetHandle OpenInternet(const char* agent) {
    return UniqueInternetHandle(InetOpenA(agent, INTERNET_OPEN_TYPE_PRECONFIG, "", nullptr, 0));
}

// A request for the URL (without the reload flag) that wants only its answer: the first byte is
// asked for, since closing a request whose body is still coming lets the library read the rest
// to keep the connection, which on a fast line fetched a large file once more.
UniqueInternetHandle OpenForHeaders(HINTERNET internet, const std::string& url) {
    static const char kFirstByteOnly[] = "Range: bytes=0-0\r\n";
    return UniqueInternetHandle(
        InetOpenUrlA(internet, url.c_str(), kFirstByteOnly, sizeof kFirstByteOnly - 1, 0, 0));
}

// Asks for the URL once and lets the answer go.
void HTTP_TouchUrl(const std::string& url) {
    const UniqueInternetHandle internet = OpenInternet(kTouchAgent);
    if (internet.Valid()) OpenForHeaders(internet.Get(), url);
}

void HTTP_SetTimeouts(HINTERNET internet, DWORD milliseconds) {
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT})
        InternetSetOptionA(internet, option, &milliseconds, sizeof milliseconds);
}

DWORD QueryNumber(HINTERNET request, DWORD header) {
    DWORD value = kUnknownSize;  // stays when the header is missing
    DWORD length = sizeof value;
    InetHttpQueryInfoA(request, header | HTTP_QUERY_FLAG_NUMBER, &value, &length, nullptr);
    return value;
}

DWORD HTTP_QueryContentLength(HINTERNET request) {
    return QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH);
}

std::string QueryText(HINTERNET request, DWORD header) {
    char text[256] = {};
    DWORD length = sizeof text - 1;
    return InetHttpQueryInfoA(request, header, text, &length, nullptr) ? std::string(text, length) : std::string();
}

uint32_t HTTP_QueryLastModified(HINTERNET request) {
    SYSTEMTIME stamp{};
    DWORD length = sizeof stamp;
    InetHttpQueryInfoA(request, HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &stamp, &length, nullptr);
    return PackCalendarTime({stamp.wYear, stamp.wMonth, stamp.wDay, stamp.wHour, stamp.wMinute, stamp.wSecond});
}

// The status line's code and reason ("404 Not Found"); the code is 0 when the server gave none.
DWORD QueryStatus(HINTERNET request, std::string& statusText) {
    statusText = QueryText(request, HTTP_QUERY_STATUS_TEXT);
    const DWORD status = QueryNumber(request, HTTP_QUERY_STATUS_CODE);
    return status == kUnknownSize ? 0 : status;
}

std::string HTTP_LastResponseText() {
    char buffer[1024] = {};
    DWORD error = 0, length = sizeof buffer;
    if (!InternetGetLastResponseInfoA(&error, buffer, &length)) return std::string();
    return std::string(buffer, length < sizeof buffer ? length : 0);
}

// A request for the URL on its own connection (empty for the plain path, which needs none).
struct OpenedUrl {
    UniqueInternetHandle connection;
    UniqueInternetHandle request;
};

OpenedUrl HTTP_OpenUrl(HINTERNET internet, const std::string& url, const std::string& userName,
                       const std::string& password) {
    OpenedUrl opened;
    if (userName.empty()) {
        opened.request.Reset(
            InetOpenUrlA(internet, UrlToOpen(url).c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0));
        return opened;
    }
    std::string host, objectName;
    uint16_t port = 0;
    if (!CredentialTarget(url, host, port, objectName)) return opened;
    opened.connection.Reset(InternetConnectA(internet, host.c_str(), port, userName.c_str(),
                                             password.c_str(), INTERNET_SERVICE_HTTP, 0, 0));
    if (!opened.connection.Valid()) return opened;
    UniqueInternetHandle request(HttpOpenRequestA(opened.connection.Get(), "GET", objectName.c_str(), nullptr, nullptr,
                                                  nullptr, INTERNET_FLAG_RELOAD, 0));
    if (request.Valid() && HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0)) opened.request = std::move(request);
    return opened;
}

// Deletes what earlier attempts left of a download to target: the files named target, "." and a
// number. The target itself stays (a "name.*" search also finds "name").
void DeletePartialDownloads(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string name = FileNameOf(target);
    WIN32_FIND_DATAA found{};
    std::vector<std::string> leftovers;
    const UniqueFind search = FindFirst(target + ".*", found);
    if (search) {
        do {
            if (IsPartialDownloadName(name, found.cFileName) && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                leftovers.push_back(folder + found.cFileName);
        } while (FindNextFileA(search.get(), &found));
    }
    for (const std::string& leftover : leftovers) DeleteFileA(leftover.c_str());
}

// The detail of a failed read: the system's text, else the server's last response.
std::string ReadFailureDetail() {
    std::string detail = LastSystemErrorText();
    if (detail.empty()) detail = HTTP_LastResponseText();
    return detail;
}

// Where the bytes of a transfer go: a file kept open for the whole transfer, or memory.
class DownloadSink {
public:
    DownloadSink(const std::string& path, std::string& memory, int64_t memoryLimit)
        : path_(path), memory_(memory), memoryLimit_(memoryLimit) {}

    // False (with the system's text) when a byte could not be written.
    bool Append(const char* bytes, DWORD count, std::string& failure) {
        if (path_.empty()) {
            if (static_cast<int64_t>(memory_.size()) + count > memoryLimit_) {
                failure = MemoryLimitText(memoryLimit_);
                return false;
            }
            memory_.append(bytes, count);
            return true;
        }
        if (!file_.Valid()) {
            // Made new: the leftovers were deleted, so anything found at this name now (a link
            // among them) was planted meanwhile and is not written through.
            file_.Reset(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file_.Valid()) {
                failure = LastSystemErrorText();
                return false;
            }
        }
        DWORD written = 0;
        if (!WriteFile(file_.Get(), bytes, count, &written, nullptr) || written != count) {
            failure = LastSystemErrorText();
            return false;
        }
        return true;
    }
    // Closes the file; false when the system reports that its end could not be written.
    bool Close(std::string& failure) {
        if (file_.Close()) return true;
        failure = LastSystemErrorText();
        return false;
    }

private:
    const std::string& path_;
    std::string& memory_;
    const int64_t memoryLimit_;
    UniqueHandle file_;
};

}  // namespace

namespace {

// What became of the bytes of a transfer once its loop has ended.
struct TransferEnd {
    bool ReadFailed = false;
    bool Cancelled = false;
    int64_t BytesReceived = 0;
};

// The verdict on a finished transfer: its error text, empty when the bytes are the whole file.
std::string Verdict(const TransferEnd& end, uint32_t expectedSize, const std::string& displayName,
                    const std::string& errorText) {
    if (HTTP_IsAborted()) return "Download Aborted";
    if (end.ReadFailed || end.Cancelled) return errorText;
    // A body shorter (or longer) than announced was cut off or is not the file.
    if (expectedSize != kUnknownSize && end.BytesReceived != static_cast<int64_t>(expectedSize))
        return DownloadFailureText(displayName, IntText(end.BytesReceived) + " of " + IntText(expectedSize) +
                                                " bytes received");
    return std::string();
}

// The transfer itself, from opening the session to the verdict; the error text, empty on success.
std::string Transfer(HWND window, const std::string& url, const std::string& localPath, const std::string& userName,
                     const std::string& password, std::string& memoryData, TProgBar* progress, int64_t memoryLimit) {
    const std::string displayName = DownloadDisplayName(url);
    const UniqueInternetHandle internet = OpenInternet(kDownloadAgent);
    if (!internet.Valid()) return "Unable to initialize \"WinINet.dll\"";
    HTTP_SetTimeouts(internet.Get(), kDownloadTimeoutMs);
    const OpenedUrl opened = HTTP_OpenUrl(internet.Get(), url, userName, password);
    if (!opened.request.Valid()) return "Unable to open Internet Connection: " + url;
    const HINTERNET request = opened.request.Get();
    const uint32_t expectedSize = HTTP_QueryContentLength(request);
    const uint32_t lastModified = HTTP_QueryLastModified(request);
    // An error page is not the file, whatever its length.
    std::string statusText;
    const DWORD status = QueryStatus(request, statusText);
    if (expectedSize == 0 || status == HTTP_STATUS_NOT_FOUND || status == HTTP_STATUS_GONE)
        return url + " --- File Not Found !";
    if (status >= kFirstErrorStatus)
        return DownloadFailureText(displayName, "HTTP " + IntText(status) + (statusText.empty() ? "" : " ") + statusText);
    if (localPath.empty() && expectedSize != kUnknownSize && expectedSize > memoryLimit)
        return DownloadFailureText(displayName, MemoryLimitText(memoryLimit));

    if (reinterpret_cast<uintptr_t>(window) > 10) ShowWindow(window, SW_SHOW);
    std::string temporaryPath;
    if (!localPath.empty()) {
        temporaryPath = TemporaryDownloadPath(localPath, expectedSize, lastModified);
        DeletePartialDownloads(localPath);
    }
    const uint32_t chunk = TransferChunk(expectedSize);
    TransferEnd end;
    if (progress)
        progress->Position(static_cast<int32_t>(ChunkPosition(end.BytesReceived, chunk)),
                           static_cast<int32_t>(ChunkTotal(expectedSize, chunk)));
    TBytesRate rate = TBytesRate::Create(expectedSize > kShowKBAbove, expectedSize > kShowMBAbove);
    if (progress) progress->FileName(displayName);

    std::string errorText;
    DownloadSink sink(temporaryPath, memoryData, memoryLimit);
    char buffer[kReadBufferSize];
    DWORD count = 0;
    MessagePacer pacer(kPumpIntervalMs);
    do {
        // The windows stay alive between reads; a close request sets the abort flag here.
        pacer.Pump();
        count = 0;
        if (InetReadFile(request, buffer, chunk, &count)) {
            end.BytesReceived += count;
            std::string failure;
            if (count > 0 && !sink.Append(buffer, count, failure)) {
                errorText = DownloadFailureText(displayName, failure);
                end.ReadFailed = true;
            }
        } else {
            count = 0;
            errorText = DownloadFailureText(displayName, ReadFailureDetail());
            end.ReadFailed = true;
        }
        const std::string text = rate.ProgressText(expectedSize, end.BytesReceived, count);
        if (!end.ReadFailed && count > 0 && progress) progress->Text(text);
        end.Cancelled = progress != nullptr && progress->StopRequested;
    } while (count != 0 && !end.ReadFailed && !HTTP_IsAborted() && !end.Cancelled);

    std::string closeFailure;
    if (!sink.Close(closeFailure) && !end.ReadFailed) {
        errorText = DownloadFailureText(displayName, closeFailure);
        end.ReadFailed = true;
    }
    errorText = Verdict(end, expectedSize, displayName, errorText);
    if (localPath.empty()) return errorText;
    if (errorText.empty() && !end.Cancelled) {
        if (expectedSize == kUnknownSize) {
            // WinINet ends a chunked or close-delimited body that was cut off as if it were
            // whole, so without a length nothing tells a complete file from a part.
            errorText = DownloadFailureText(displayName, "the server sent no length, so the file cannot be checked");
        } else if (!MoveFileExA(temporaryPath.c_str(), localPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            errorText = DownloadFailureText(displayName, LastSystemErrorText());
        }
    }
    // What did not become the target is of no use; the next attempt would only delete it.
    DeleteFileA(temporaryPath.c_str());
    return errorText;
}

}  // namespace

std::string DownloadFailureText(const std::string& displayName, const std::string& detail) {
    std::string text = displayName + " --- Error downloading file";
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

std::string MemoryLimitText(int64_t limit) {
    return "more than " + IntText(limit) + " bytes for memory";
}

std::string HTTP_DownloadFile_Incremental(HWND window, const std::string& url, const std::string& localPath,
                                          const std::string& userName, const std::string& password,
                                          std::string& memoryData, TProgBar* progress, std::string& errorText,
                                          int64_t memoryLimit) {
    memoryData.clear();
    HTTP_TouchUrl(url);
    errorText = Transfer(window, url, localPath, userName, password, memoryData, progress, memoryLimit);
    if (!errorText.empty()) TraceLine(" HTTP_DownloadFile_Incremental: " + errorText);
    return errorText;
}

std::string HTTP_DownloadFile(HWND window, const std::string& url, const std::string& localPath,
                              std::string& memoryData, TProgBar* progress, std::string& errorText,
                              int64_t memoryLimit) {
    return HTTP_DownloadFile_Incremental(window, url, localPath, "", "", memoryData, progress, errorText,
                                         memoryLimit);
}

int32_t HTTP_GetFileSize(const std::string& url) {
    HTTP_TouchUrl(url);
    const UniqueInternetHandle internet = OpenInternet(kTouchAgent);
    if (!internet.Valid()) return -1;
    const UniqueInternetHandle request = OpenForHeaders(internet.Get(), url);
    if (!request.Valid()) return -1;
    std::string statusText;
    const DWORD status = QueryStatus(request.Get(), statusText);
    // The length of an error page is not the file's; a first byte given alone names the whole
    // file's size in its range; a server that ignores ranges gives the whole length.
    int32_t size = -1;
    if (status == HTTP_STATUS_PARTIAL_CONTENT)
        size = static_cast<int32_t>(ContentRangeTotal(QueryText(request.Get(), HTTP_QUERY_CONTENT_RANGE)));
    else if (status < kFirstErrorStatus)
        size = static_cast<int32_t>(HTTP_QueryContentLength(request.Get()));
    DebugWrite("HTTP_GetFileSize=" + IntText(size) + "  " + url);
    return size;
}

bool HTTP_CheckConnection(std::string& text) {
    text.clear();
    DWORD flags = 0;
    if (InetGetConnectedState(&flags, 0)) return true;
    text = LastSystemErrorText();
    return false;
}

bool HTTP_IsConnected() {
    std::string ignored;
    return HTTP_CheckConnection(ignored);
}
