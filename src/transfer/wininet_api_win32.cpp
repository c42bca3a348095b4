/*
 * Wraps six entry points of the system's Internet library so that each is looked up by name when
 * first used, through one process-wide module handle they all share. Each wrapper asks its
 * EntryPoint for an address and, when none is found, returns FALSE or nullptr without calling
 * anything. HTTP_UnloadLibrary clears every cached address before freeing the module, so the next
 * call loads the library again.
 */
#include "transfer/wininet_api_win32.h"

#include "foundation/unique_module_win32.h"

namespace {

constexpr char kLibraryName[] = "WinINet.dll";

// Process-wide: the shared module handle and the entry points found in it.
UniqueModule internetLibrary;

template <typename Function>
struct EntryPoint {
    const char* name;
    Function address = nullptr;

    // The address, found at the first use; nullptr while the library or the entry is missing.
    Function Resolve() {
        // A null address means not yet found. The library is loaded only while the shared handle
        // is empty, so a failed load or a missing entry point is tried again on each later call. A
        // found address is kept until HTTP_UnloadLibrary.
        if (address == nullptr) {
            if (!internetLibrary.Valid()) internetLibrary.Reset(LoadLibraryA(kLibraryName));
            address = internetLibrary.Proc<Function>(name);
        }
        return address;
    }
};

EntryPoint<decltype(&InternetGetConnectedState)> getConnectedState{"InternetGetConnectedState"};
EntryPoint<decltype(&InternetCloseHandle)> closeHandle{"InternetCloseHandle"};
EntryPoint<decltype(&InternetOpenA)> openA{"InternetOpenA"};
EntryPoint<decltype(&InternetOpenUrlA)> openUrlA{"InternetOpenUrlA"};
EntryPoint<decltype(&HttpQueryInfoA)> httpQueryInfoA{"HttpQueryInfoA"};
EntryPoint<decltype(&InternetReadFile)> readFile{"InternetReadFile"};

}  // namespace

BOOL InetGetConnectedState(DWORD* flags, DWORD reserved) {
    auto call = getConnectedState.Resolve();
    return call != nullptr ? call(flags, reserved) : FALSE;
}

BOOL InetCloseHandle(HINTERNET handle) {
    auto call = closeHandle.Resolve();
    return call != nullptr ? call(handle) : FALSE;
}

HINTERNET InetOpenA(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass, DWORD flags) {
    auto call = openA.Resolve();
    return call != nullptr ? call(agent, accessType, proxy, proxyBypass, flags) : nullptr;
}

HINTERNET InetOpenUrlA(HINTERNET internet, const char* url, const char* headers, DWORD headersLength, DWORD flags,
                       DWORD_PTR context) {
    auto call = openUrlA.Resolve();
    return call != nullptr ? call(internet, url, headers, headersLength, flags, context) : nullptr;
}

BOOL InetHttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index) {
    auto call = httpQueryInfoA.Resolve();
    return call != nullptr ? call(request, infoLevel, buffer, bufferLength, index) : FALSE;
}

BOOL InetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead) {
    auto call = readFile.Resolve();
    return call != nullptr ? call(file, buffer, bytesToRead, bytesRead) : FALSE;
}

void HTTP_UnloadLibrary() {
    // Addresses inside a freed library must never be called.
    getConnectedState.address = nullptr;
    closeHandle.address = nullptr;
    openA.address = nullptr;
    openUrlA.address = nullptr;
    httpQueryInfoA.address = nullptr;
    readFile.address = nullptr;
    // The module is freed last, after all six addresses are cleared; Valid() then reports false,
    // so the next Resolve loads the library anew.
    internetLibrary.Reset();
}

bool InternetLibraryLoaded() {
    return internetLibrary.Valid();
}
