/*
 * Standard folders come from system calls that fill a fixed buffer; FolderFrom turns any failure
 * or overflow into the empty text. The trailing separator is then added or removed by
 * FolderWithSeparator. ShortPathOf asks for the needed size first and then fills a buffer of that
 * size.
 */
#include "foundation/system_folders_win32.h"

#include <windows.h>

#include <vector>

#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"

namespace {

constexpr DWORD kFolderBuffer = 261;

// Text of a system call that fills a buffer and returns the length; empty on failure or
// when the text does not fit.
template <typename Query>
std::string FolderFrom(Query query) {
    char buffer[kFolderBuffer];
    const DWORD length = query(buffer, kFolderBuffer);
    // These calls return the needed size, which is at least the buffer size, when the text does
    // not fit, and 0 on failure.
    return length > 0 && length < kFolderBuffer ? std::string(buffer, length) : "";
}

}  // namespace

std::string OwnFolder(bool separator) {
    return FolderWithSeparator(FolderOf(OwnExePath()), separator);
}

std::string TempFolder(bool separator) {
    return FolderWithSeparator(
        FolderFrom([](char* buffer, DWORD size) { return GetTempPathA(size, buffer); }), separator);
}

std::string WindowsFolder(bool separator) {
    return FolderWithSeparator(
        FolderFrom([](char* buffer, DWORD size) { return GetWindowsDirectoryA(buffer, size); }),
        separator);
}

std::string SystemFolder(bool separator) {
    return FolderWithSeparator(
        FolderFrom([](char* buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); }),
        separator);
}

std::string ShortPathOf(const std::string& path) {
    if (path.empty()) return "";
    // With no buffer the call returns the size needed including the terminator, and 0 when the
    // path does not exist.
    const DWORD needed = GetShortPathNameA(path.c_str(), nullptr, 0);
    if (needed == 0) return "";
    std::vector<char> buffer(needed + 1, '\0');
    const DWORD length = GetShortPathNameA(path.c_str(), buffer.data(), needed + 1);
    // On success the second call returns the length without the terminator. Anything larger means
    // the short name grew between the calls, and gives the empty text.
    return length > 0 && length <= needed ? std::string(buffer.data(), length) : "";
}
