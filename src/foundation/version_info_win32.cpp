#include "foundation/version_info_win32.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "foundation/debug_output_win32.h"
#include "foundation/failure.h"
#include "foundation/module_path_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/version_text.h"

namespace {

constexpr DWORD kMinimumInfoSize = 16384;
constexpr char kRoutine[] = "Utils.GetExeVersion";

using GetSizeProc = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using GetInfoProc = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using QueryValueProc = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

template <typename Proc>
Proc EntryAs(FARPROC entry, const char* name) {
    if (entry == nullptr)
        throw Failure(std::string("version.dll has no ") + name);
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(entry));
}

Failure SystemFailure(const char* step) {
    return Failure(std::string(step) + ": " + LastSystemErrorText());
}

std::string FixedFileVersion(const std::string& path) {
    // The version library is loaded when needed, so the launcher does not import it.
    UniqueModule module;
    const auto getSize =
        EntryAs<GetSizeProc>(GetLibraryProc("version.dll", "GetFileVersionInfoSizeA", module),
                             "GetFileVersionInfoSizeA");
    const auto getInfo = EntryAs<GetInfoProc>(GetProcAddress(module.Get(), "GetFileVersionInfoA"),
                                              "GetFileVersionInfoA");
    const auto queryValue = EntryAs<QueryValueProc>(GetProcAddress(module.Get(), "VerQueryValueA"),
                                                    "VerQueryValueA");

    DWORD ignored = 0;
    const DWORD size = getSize(path.c_str(), &ignored);
    if (size == 0)
        throw SystemFailure("GetFileVersionInfoSizeA");
    std::vector<char> info(std::max(size, kMinimumInfoSize), '\0');
    if (!getInfo(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()))
        throw SystemFailure("GetFileVersionInfoA");
    void* value = nullptr;
    UINT length = 0;
    if (!queryValue(info.data(), "\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        throw Failure("no fixed file version");
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    return FileVersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
}

}  // namespace

std::string GetExeVersion(const std::string& file, int digits, int parts) {
    const std::string path = file.empty() ? OwnExePath() : file;
    std::string version;
    try {
        version = ShapeVersionText(FixedFileVersion(path), digits, parts);
    } catch (const std::exception& failure) {
        DebugException(kRoutine, path, failure.what());
    } catch (...) {
        DebugException(kRoutine, path, "unknown exception");
    }
    return version;
}
