// Whether a name in a folder leads to that entry itself. A junction or Windows symbolic link
// shows in its attributes, and opening it with FILE_FLAG_OPEN_REPARSE_POINT gives the link
// itself; a Unix symbolic link under Wine shows in neither (a link to a file looks like a plain
// file, and Wine's calls act on its target), only in the path the system resolves the name to.
// Header-only, as writing without following links (a core file on Windows) needs it as well.
#pragma once
#include <windows.h>

#include <string>

#include "foundation/unique_handle_win32.h"

// The path the system resolved an open handle to; empty where it cannot say (before Vista).
inline std::string ResolvedPathOf(HANDLE handle) {
    using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
    static const auto finalPath = reinterpret_cast<FinalPathFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
    if (!finalPath) return std::string();
    char path[MAX_PATH * 4];
    const DWORD length = finalPath(handle, path, sizeof path, 0);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

// The entry at path itself, a link as the link (folders too); check Valid().
inline UniqueHandle OpenEntryItself(const std::string& path, DWORD access = FILE_READ_ATTRIBUTES) {
    return UniqueHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                    nullptr));
}

// The resolved path of a folder, for EntryIsItself; empty where the system cannot say.
inline std::string ResolvedFolderPath(const std::string& folder) {
    const UniqueHandle handle = OpenEntryItself(folder.empty() ? std::string(".") : folder);
    std::string path = handle.Valid() ? ResolvedPathOf(handle.Get()) : std::string();
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

// Whether the open handle is the entry `name` of the folder whose resolved path is given, rather
// than something reached through a link. True where the system cannot tell.
inline bool EntryIsItself(HANDLE handle, const std::string& resolvedFolder, const std::string& name) {
    const std::string actual = ResolvedPathOf(handle);
    if (actual.empty() || resolvedFolder.empty()) return true;
    const std::string expected = resolvedFolder + name;
    return actual.size() == expected.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, actual.data(), static_cast<int>(actual.size()),
                          expected.data(), static_cast<int>(expected.size())) == CSTR_EQUAL;
}
