#include "package/work_folder_win32.h"

#include <windows.h>

#include "foundation/folder_tree_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/unique_handle_win32.h"
#include "package/work_folder.h"

namespace {

std::string madeFolder;

// The packed modification date and time of a file (date high, time low); 0 when unknown.
uint32_t PackedFileTime(const std::string& path) {
    UniqueHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    FILETIME written{}, local{};
    WORD date = 0, time = 0;
    if (!file.Valid() || !GetFileTime(file.Get(), nullptr, nullptr, &written) ||
        !FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    return static_cast<uint32_t>(date) << 16 | time;
}

}  // namespace

std::string WorkFolder() {
    if (madeFolder.empty()) {
        madeFolder = WorkFolderName(TempFolder(true), PackedFileTime(OwnExePath()));
        DeleteFolderTree(madeFolder, true);
        CreateDirectoryA(madeFolder.c_str(), nullptr);
    }
    return madeFolder;
}

bool WorkFolderMade() {
    return !madeFolder.empty();
}
