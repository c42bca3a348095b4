/*
 * Reads an executable's fixed file version from its version resource through version.dll, which is
 * loaded only for the call, and shapes the text for callers. GetExeVersion picks the path and
 * calls FixedFileVersion. FixedFileVersion resolves the three version entry points, sizes and
 * fills a buffer, then queries the root block. Any step that fails leaves its reason in `failure`,
 * which GetExeVersion turns into a debug line and the empty text.
 */
#include "foundation/version_info_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "foundation/debug_output_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/version_text.h"

namespace {

// The info buffer is never smaller than this: a reported size of 2000 still gets 16384 bytes.
constexpr DWORD kMinimumInfoSize = 16384;
// The routine name given to DebugException together with the path and the failure.
constexpr char kRoutine[] = "Utils.GetExeVersion";

using GetSizeProc = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using GetInfoProc = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using QueryValueProc = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

// Converts through void* so that any FARPROC becomes the wanted function pointer type; a null
// entry stays null.
template <typename Proc>
Proc EntryAs(FARPROC entry) {
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(entry));
}

// The step's name followed by the text of the last system error, so it must be called right after
// the failing call.
std::string SystemFailure(const char* step) {
    return std::string(step) + ": " + LastSystemErrorText();
}

// The file's fixed version as text; empty, with `failure` saying why, when it has none.
std::string FixedFileVersion(const std::string& path, std::string& failure) {
    // The version library is loaded when needed, so the launcher does not import it.
    UniqueModule module;
    // The next two lookups use the library held in `module`, which UniqueModule frees when the
    // function returns.
    const auto getSize = EntryAs<GetSizeProc>(GetLibraryProc("version.dll", "GetFileVersionInfoSizeA", module));
    const auto getInfo = EntryAs<GetInfoProc>(GetProcAddress(module.Get(), "GetFileVersionInfoA"));
    const auto queryValue = EntryAs<QueryValueProc>(GetProcAddress(module.Get(), "VerQueryValueA"));
    // All three entries must exist; otherwise no version data is read.
    if (!getSize || !getInfo || !queryValue) {
        failure = "version.dll lacks an entry";
        return std::string();
    }

    // The size call writes a handle here that is not needed.
    DWORD ignored = 0;
    const DWORD size = getSize(path.c_str(), &ignored);
    // Zero means the file has no version resource or could not be read; the last system error
    // holds the reason.
    if (size == 0) {
        failure = SystemFailure("GetFileVersionInfoSizeA");
        return std::string();
    }
    std::vector<char> info(std::max(size, kMinimumInfoSize), '\0');
    if (!getInfo(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data())) {
        failure = SystemFailure("GetFileVersionInfoA");
        return std::string();
    }
    void* value = nullptr;
    UINT length = 0;
    // The root block "\" is the VS_FIXEDFILEINFO; a value shorter than that structure is refused,
    // so the fields read below stay inside it.
    if (!queryValue(info.data(), "\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        failure = "no fixed file version";
        return std::string();
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    return FileVersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
}

}  // namespace

std::string GetExeVersion(const std::string& file, int digits, int parts) {
    const std::string path = file.empty() ? OwnExePath() : file;
    std::string failure;
    const std::string fixed = FixedFileVersion(path, failure);
    // An empty failure means success; the fixed text then goes through ShapeVersionText, which
    // returns it unchanged for digits 1 and parts 4.
    if (!failure.empty()) {
        DebugException(kRoutine, path, failure);
        return std::string();
    }
    return ShapeVersionText(fixed, digits, parts);
}
