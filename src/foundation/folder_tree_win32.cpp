#include "foundation/folder_tree_win32.h"

#include <windows.h>

#include "foundation/file_presence_win32.h"
#include "foundation/path_utils.h"
#include "foundation/unique_find_win32.h"

#include <vector>

namespace {

std::string FolderPart(const std::string& mask) {
    size_t cut = mask.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
}

// Names in folder matching "*.*" that are (or are not) folders.
std::vector<std::string> Entries(const std::string& mask, bool folders) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const UniqueFind search = FindFirst(mask, found);
    if (!search) return names;
    do {
        std::string name = found.cFileName;
        bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder == folders && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search.get(), &found));
    return names;
}

}  // namespace

bool DeleteFilesByMask(const std::string& mask, bool clearAttributes) {
    std::string folder = FolderPart(mask);
    std::vector<std::string> files = Entries(mask, false);
    for (const std::string& name : files) {
        std::string path = folder + name;
        if (clearAttributes) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    return !files.empty();
}

bool DeleteFolderTree(const std::string& folder, bool clearAttributes, const FileProgress& progress) {
    if (folder.empty()) return false;
    int count = FolderExists(folder) ? 1 : 0;
    DeleteFilesByMask(folder + "\\*.*", clearAttributes);
    bool stop = false;
    for (const std::string& name : Entries(folder + "\\*.*", true)) {
        const std::string sub = folder + "\\" + name;
        DeleteFolderTree(sub, clearAttributes);
        if (progress) progress(1, 0, 0, 0, 0, stop);
        RemoveDirectoryA(sub.c_str());
        if (stop) break;
    }
    RemoveDirectoryA(folder.c_str());
    if (!FolderExists(folder)) ++count;
    return count == 2;
}

bool CreateFolderTree(const std::string& folder) {
    const std::string path = WithoutSeparator(folder);
    if (path.empty() || FolderExists(path)) return FolderExists(path);
    // The parent first; a drive ("C:") or share root that is missing cannot be made.
    const size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0) {
        const std::string parent = path.substr(0, cut);
        if (parent.back() != ':' && parent != "\\") CreateFolderTree(parent);
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return FolderExists(path);
}
