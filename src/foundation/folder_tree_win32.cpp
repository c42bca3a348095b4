#include "foundation/folder_tree_win32.h"

#include <windows.h>

#include "foundation/file_presence_win32.h"

#include <memory>
#include <vector>

namespace {

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using UniqueFind = std::unique_ptr<void, FindCloser>;

std::string FolderPart(const std::string& mask) {
    size_t cut = mask.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
}

// Names in folder matching "*.*" that are (or are not) folders.
std::vector<std::string> Entries(const std::string& mask, bool folders) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE raw = FindFirstFileA(mask.c_str(), &found);
    if (raw == INVALID_HANDLE_VALUE) return names;
    UniqueFind search(raw);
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

bool DeleteFolderTree(const std::string& folder, bool clearAttributes) {
    if (folder.empty()) return false;
    int count = FolderExists(folder) ? 1 : 0;
    DeleteFilesByMask(folder + "\\*.*", clearAttributes);
    for (const std::string& name : Entries(folder + "\\*.*", true)) {
        std::string sub = folder + "\\" + name;
        DeleteFolderTree(sub, clearAttributes);
        RemoveDirectoryA(sub.c_str());
    }
    RemoveDirectoryA(folder.c_str());
    if (!FolderExists(folder)) ++count;
    return count == 2;
}
