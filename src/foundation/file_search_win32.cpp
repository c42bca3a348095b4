#include "foundation/file_search_win32.h"

#include <windows.h>

#include <cctype>

#include "foundation/file_presence_win32.h"
#include "foundation/function_ref.h"
#include "foundation/message_pump_win32.h"
#include "foundation/path_utils.h"
#include "foundation/text_utils.h"
#include "foundation/unique_find_win32.h"

namespace {

// Whether folder (without separator) is the one looked for; the search ends when it is.
using FolderTest = FunctionRef<bool(const std::string& folder)>;

bool SearchTree(const std::string& folder, FolderTest isHit, std::string& found) {
    const std::string base = WithoutSeparator(folder);
    if (isHit(base)) {
        found = base;
        return true;
    }
    WIN32_FIND_DATAA entry;
    const UniqueFind search = FindFirst(base + "\\*.*", entry);
    if (!search) return false;
    do {
        const std::string name = entry.cFileName;
        // Links are not followed: a link back up the tree would never end the walk.
        const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                            !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
        if (folder && name != "." && name != "..") {
            if (SearchTree(base + "\\" + name, isHit, found)) return true;
        }
        // A deep tree takes a while; the windows must not freeze meanwhile.
        ProcessMessages(0);
    } while (FindNextFileA(search.get(), &entry));
    return false;
}

std::string DriveRoot(char letter) {
    return std::string(1, letter) + ":\\";
}

// Drives A: and B: are floppy drives by tradition: touching an empty one stalls or asks.
template <typename Search>
bool OnEveryDrive(unsigned driveType, Search search) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const std::string root = DriveRoot(letter);
        if (GetDriveTypeA(root.c_str()) == driveType && search(root)) return true;
    }
    return false;
}

bool IsAbsolute(const std::string& folder) {
    return folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
           folder[2] == '\\';
}

}  // namespace

bool FindFileInTree(const std::string& folder, const std::string& fileName, std::string& found) {
    std::string hit;
    const bool ok = SearchTree(folder, [&](const std::string& base) { return FileExists(base + "\\" + fileName); }, hit);
    if (ok) found = hit + "\\" + fileName;
    return ok;
}

bool FindFileOnDrives(const std::string& fileName, unsigned driveType, std::string& found) {
    return OnEveryDrive(driveType, [&](const std::string& root) { return FindFileInTree(root, fileName, found); });
}

bool FindFolderInTree(const std::string& folder, const std::string& relativeFolder, std::string& found) {
    const std::string tail = "\\" + WithoutSeparator(relativeFolder);
    return SearchTree(folder, [&](const std::string& base) { return EndsWithCI(tail, base); }, found);
}

bool FindFolderOnDrives(const std::string& folder, unsigned driveType, std::string& found) {
    if (IsAbsolute(folder)) {
        if (GetDriveTypeA(DriveRoot(folder[0]).c_str()) != driveType || !FolderExists(folder)) return false;
        found = folder;
        return true;
    }
    return OnEveryDrive(driveType, [&](const std::string& root) { return FindFolderInTree(root, folder, found); });
}
