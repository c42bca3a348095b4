/*
 * Returns the running executable's full path. The buffer doubles until GetModuleFileNameA returns
 * fewer characters than it holds, since a full buffer means the path was cut off.
 */
#include "foundation/module_path_win32.h"

#include <windows.h>

std::string OwnExePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
