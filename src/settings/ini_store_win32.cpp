#include "settings/ini_store_win32.h"

#include <windows.h>

#include "foundation/ini_file_win32.h"
#include "foundation/path_utils.h"
#include "foundation/unique_handle_win32.h"

namespace {

// A file made beside the target with a name of its own, deleted again unless it was kept.
class ScratchFileBeside {
public:
    explicit ScratchFileBeside(const std::string& target) {
        // A name without a folder would be looked up elsewhere by the profile functions
        // than where the rename puts it; only full paths are written.
        const std::string folder = FolderOf(target);
        char name[MAX_PATH] = {};
        if (!folder.empty() && GetTempFileNameA(folder.c_str(), "ini", 0, name) != 0) path_ = name;
    }
    ~ScratchFileBeside() {
        if (path_.empty()) return;
        // The copy of a read-only file is read-only too.
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path_.c_str());
    }
    ScratchFileBeside(const ScratchFileBeside&) = delete;
    ScratchFileBeside& operator=(const ScratchFileBeside&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // The file now lives on under another name.
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

// Windows refuses to write a read-only file in place and to rename over it; Wine would
// rename over it, so the attribute is checked here.
bool ReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The copy starts as the current file; a missing file starts it empty. Any other failure
// stops the write: renaming a copy without the file's other keys over it would lose them.
bool CopyCurrent(const std::string& path, const std::string& copy) {
    if (CopyFileA(path.c_str(), copy.c_str(), FALSE)) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// The copy's bytes reach the disk before its name replaces the file's.
bool FlushToDisk(const std::string& path) {
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && FlushFileBuffers(file.Get()) && file.Close();
}

}  // namespace

std::string WinIniStore::Read(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& def) {
    return ReadIniString(path, section, key, def);
}

bool WinIniStore::WriteAll(const std::string& path, const std::vector<IniValue>& values) {
    if (ReadOnly(path)) return false;
    ScratchFileBeside copy(path);
    if (!copy.Made() || !CopyCurrent(path, copy.Path())) return false;
    for (const IniValue& value : values)
        if (!WriteIniString(copy.Path(), value.Section, value.Key, value.Value)) return false;
    if (!FlushToDisk(copy.Path()) || !MoveOver(copy.Path(), path)) return false;
    copy.Keep();
    return true;
}

bool WinIniStore::MoveOver(const std::string& copy, const std::string& path) {
    return MoveFileExA(copy.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}
