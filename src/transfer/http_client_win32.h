// Fetching one file over HTTP into a file or into memory, the size query and the connection
// test. Everything runs on the caller's thread; a transfer keeps the windows alive by
// dispatching their messages between reads. Results are texts: empty on success, else what
// the user is shown.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "transfer/download_abort.h"

class TProgBar;

// The most a download into memory takes unless the caller sets a lower limit (a description
// is a few kilobytes): a larger answer is refused instead of filling the process's memory.
inline constexpr int64_t kMaxMemoryDownload = 16 << 20;
// The detail of that refusal.
std::string MemoryLimitText(int64_t limit = kMaxMemoryDownload);
// The error text of a transfer that failed on the way: the file's name, " --- Error downloading
// file" and, when known, the detail in brackets.
std::string DownloadFailureText(const std::string& displayName, const std::string& detail);

// Fetches url into localPath (replaced only by a complete file) or, when localPath is empty,
// into memoryData. With a user name the server is asked over plain HTTP on port 80 with those
// credentials. window (when above 10) is shown while the transfer runs; progress (may be null)
// hears the position once, the file name, and the rate text after every read. Returns the
// error text, also left in errorText. memoryLimit bounds a download into memory.
std::string HTTP_DownloadFile_Incremental(HWND window, const std::string& url, const std::string& localPath,
                                          const std::string& userName, const std::string& password,
                                          std::string& memoryData, TProgBar* progress, std::string& errorText,
                                          int64_t memoryLimit = kMaxMemoryDownload);
// HTTP_DownloadFile_Incremental without credentials.
std::string HTTP_DownloadFile(HWND window, const std::string& url, const std::string& localPath,
                              std::string& memoryData, TProgBar* progress, std::string& errorText,
                              int64_t memoryLimit = kMaxMemoryDownload);
// The Content-Length the server gives for url; -1 when unknown or unreachable.
int32_t HTTP_GetFileSize(const std::string& url);
// True when the system reports an Internet connection; otherwise text is the system's
// description of the last error.
bool HTTP_CheckConnection(std::string& text);
bool HTTP_IsConnected();
