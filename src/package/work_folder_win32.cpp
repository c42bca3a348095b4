#include "package/work_folder_win32.h"

#include <windows.h>

#include <vector>

#include "foundation/file_time_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/scramble_text.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"
#include "package/work_folder.h"

namespace {

constexpr char kClaimPrefix[] = "Vellum.WorkFolder.";

std::string madeFolder;
std::string madeAlternative;
std::vector<UniqueHandle> claims;  // held until the process ends

// True when no live process has claimed the folder; it is then this process's.
bool Claim(const std::string& folder) {
    // Mutex names may not hold "\"; letter case does not tell folders apart.
    std::string name = kClaimPrefix + ReplaceChar(UpperCaseAscii(folder), '\\', '/');
    UniqueHandle mutex(CreateMutexA(nullptr, FALSE, name.c_str()));
    if (!mutex.Valid() || GetLastError() == ERROR_ALREADY_EXISTS) return false;
    claims.push_back(std::move(mutex));
    return true;
}

// The first of name, name_2, name_3, ... that no live run has claimed and that this process
// could empty and make itself: a folder that could not be removed (a file in it held open by
// another process) is never trusted, whatever it holds. Empty when there is none.
std::string ClaimFolder(const std::string& name) {
    std::string folder = name;
    for (int n = 2; n <= 1000; folder = name + "_" + IntText(n++)) {
        if (!Claim(folder)) continue;
        DeleteFolderTree(folder, true);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    }
    return std::string();
}

}  // namespace

std::string WorkFolder() {
    if (madeFolder.empty()) madeFolder = ClaimFolder(WorkFolderName(TempFolder(true), PackedFileTimeOf(OwnExePath())));
    return madeFolder;
}

bool WorkFolderMade() {
    return !madeFolder.empty();
}

std::string AlternativeWorkFolder(const std::string& root) {
    if (madeAlternative.empty()) madeAlternative = ClaimFolder(root + "_" + IntText(RandomInt(10000, 100000)));
    return madeAlternative;
}

const std::string& MadeAlternativeWorkFolder() {
    return madeAlternative;
}
