// The rules of one HTTP download that need no network: the URL that is opened, the name shown,
// the temporary file's name, the read size and the progress positions.
#pragma once
#include <cstdint>
#include <string>

// The URL opened without credentials: as given when it holds "http://" anywhere or begins with
// "https://" (letter case aside), else with "http://" in front.
std::string UrlToOpen(const std::string& url);

// Host, port and object name for the credential path (plain HTTP): every "http://" removed,
// the host is the text before the first "/" (a ":" and a number at its end give the port, else
// 80), the object name "/" and the rest. False when the URL holds no "/" (then there is nothing
// to connect to) or the port is not a number from 1 to 65535.
bool CredentialTarget(const std::string& url, std::string& host, uint16_t& port, std::string& objectName);

// The URL's last path element, as shown while it downloads.
std::string DownloadDisplayName(const std::string& url);

// Where a download to target is written until it is complete: target, "." and the 32-bit sum
// (wrapping) of the expected size and the server's Last-Modified stamp, so that another
// version of the file on the server never continues this one.
std::string TemporaryDownloadPath(const std::string& target, uint32_t expectedSize, uint32_t lastModifiedStamp);

// Whether fileName is what an earlier download to a file named targetName left: targetName
// (letter case aside), "." and a decimal number.
bool IsPartialDownloadName(const std::string& targetName, const std::string& fileName);

// Bytes asked for per read: a tenth of the size, at least 1 and at most 8192, so that small
// files still move the progress bar in steps.
uint32_t TransferChunk(uint32_t expectedSize);
// The progress bar's position after bytesReceived (1 at the start) and its end.
int64_t ChunkPosition(int64_t bytesReceived, uint32_t chunk);
int64_t ChunkTotal(uint32_t expectedSize, uint32_t chunk);

// The whole file's size in a Content-Range header ("bytes 0-0/123456"); -1 when it names none
// ("bytes 0-0/*", no "/", or no number).
int64_t ContentRangeTotal(const std::string& contentRange);
