// The system's Internet library ("WinINet.dll"). Six of its entry points are found by name at
// their first use, in one module handle that they share; a failed load is tried again at the
// next use. Each returns 0 (no handle, false) without calling anything when the library or the
// entry point is missing, so the caller sees the outcome of a failing call. The other entry
// points the client needs are ordinary imports.
#pragma once
#include <windows.h>
#include <wininet.h>

#include <utility>

BOOL InetGetConnectedState(DWORD* flags, DWORD reserved);
BOOL InetCloseHandle(HINTERNET handle);
HINTERNET InetOpenA(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass, DWORD flags);
HINTERNET InetOpenUrlA(HINTERNET internet, const char* url, const char* headers, DWORD headersLength, DWORD flags,
                       DWORD_PTR context);
BOOL InetHttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index);
BOOL InetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead);

// Frees the library and forgets it and the entry points found in it; the next use loads it
// again. The launcher calls it once, when its message loop has ended.
void HTTP_UnloadLibrary();
// Whether the shared module handle holds the library (for tests).
bool InternetLibraryLoaded();

// Owns an Internet handle (session, connection or request) and closes it on every path.
class UniqueInternetHandle {
public:
    UniqueInternetHandle() = default;
    explicit UniqueInternetHandle(HINTERNET handle) : handle_(handle) {}
    ~UniqueInternetHandle() { Reset(); }
    UniqueInternetHandle(UniqueInternetHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueInternetHandle& operator=(UniqueInternetHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    UniqueInternetHandle(const UniqueInternetHandle&) = delete;
    UniqueInternetHandle& operator=(const UniqueInternetHandle&) = delete;

    HINTERNET Get() const { return handle_; }
    bool Valid() const { return handle_ != nullptr; }
    void Reset(HINTERNET handle = nullptr) {
        if (handle_ != nullptr) InetCloseHandle(handle_);
        handle_ = handle;
    }

private:
    HINTERNET handle_ = nullptr;
};
