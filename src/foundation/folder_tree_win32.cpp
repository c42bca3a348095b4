#include "foundation/folder_tree_win32.h"

#include <windows.h>

#include "foundation/entry_identity_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/path_utils.h"
#include "foundation/unique_find_win32.h"

#include <vector>

namespace {

std::string FolderPart(const std::string& mask) {
    size_t cut = mask.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
}

struct Entry {
    std::string name;
    DWORD attributes;
};

// Entries of a search that are (or are not) folders, with the attributes the search saw: for a
// link those are the link's own, which is what tells a link from what it points at.
std::vector<Entry> Entries(const std::string& mask, bool folders) {
    std::vector<Entry> entries;
    WIN32_FIND_DATAA found;
    const UniqueFind search = FindFirst(mask, found);
    if (!search) return entries;
    do {
        std::string name = found.cFileName;
        bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder == folders && name != "." && name != "..") entries.push_back({name, found.dwFileAttributes});
    } while (FindNextFileA(search.get(), &found));
    return entries;
}

// A junction or symbolic link: deleting it must remove the link alone, never enter it, and never
// set attributes through it (SetFileAttributesA may reach the link's target; Wine's does).
bool IsLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Whether the entry `name` of the folder may be acted on by name: it is not reached through a
// link the attributes do not show. Under Wine a Unix link resolves elsewhere and every call given
// it acts on its target, so such an entry is left where it is.
bool ActsOnItself(const std::string& resolvedFolder, const std::string& folder, const std::string& name) {
    const UniqueHandle entry = OpenEntryItself(folder + name);
    return !entry.Valid() || EntryIsItself(entry.Get(), resolvedFolder, name);
}

}  // namespace

bool DeleteFilesByMask(const std::string& mask, bool clearAttributes) {
    std::string folder = FolderPart(mask);
    std::vector<Entry> files = Entries(mask, false);
    const std::string resolvedFolder = ResolvedFolderPath(folder);
    for (const Entry& file : files) {
        std::string path = folder + file.name;
        if (!ActsOnItself(resolvedFolder, folder, file.name)) continue;
        if (clearAttributes && !IsLink(file.attributes)) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());  // a file link goes, its target stays
    }
    return !files.empty();
}

bool DeleteFolderTree(const std::string& folder, bool clearAttributes, const FileProgress& progress) {
    if (folder.empty()) return false;
    int count = FolderExists(folder) ? 1 : 0;
    // Looked at without a trailing separator, which may lead past a link to its target; a drive
    // root ("C:\" would become "C:") is no link.
    const std::string itself = WithoutSeparator(folder);
    if (count == 1 && !itself.empty() && itself.back() != ':' && IsLink(GetFileAttributesA(itself.c_str()))) {
        // The folder is itself a link: the link goes, what it points at is not ours to delete.
        const size_t cut = itself.find_last_of("\\/");
        const std::string parent = cut == std::string::npos ? std::string() : itself.substr(0, cut + 1);
        const std::string name = itself.substr(parent.size());
        if (ActsOnItself(ResolvedFolderPath(parent), parent, name)) RemoveDirectoryA(itself.c_str());
        return !FolderExists(folder);
    }
    DeleteFilesByMask(folder + "\\*.*", clearAttributes);
    bool stop = false;
    const std::string resolvedFolder = ResolvedFolderPath(folder + "\\");
    for (const Entry& entry : Entries(folder + "\\*.*", true)) {
        const std::string sub = folder + "\\" + entry.name;
        const bool link = IsLink(entry.attributes);
        if (!link) DeleteFolderTree(sub, clearAttributes);
        if (progress) progress(1, 0, 0, 0, 0, stop);
        // A folder link or junction goes, its target stays.
        if (!link || ActsOnItself(resolvedFolder, folder + "\\", entry.name)) RemoveDirectoryA(sub.c_str());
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
