/*
 * Checks whether the temporary folder's drive has room for a package, finds among the fixed drives
 * C, D and E the one with the most writable free space, and asks the user when room is short.
 * FindAlternativeTemp probes the drives once per process and keeps its result in two file-level
 * values. AlternativeTempRoot stays empty until that call has run and found another drive.
 */
#include "setup/temp_drive_win32.h"

#include <windows.h>

#include "foundation/disk_drive_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/scramble_text.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "package/tgfileinfo_win32.h"
#include "setup/temp_space.h"
#include "ui/rich_message_box_win32.h"

namespace {

// Set by the first FindAlternativeTemp call; later calls reuse alternativeRoot without probing
// again.
bool searched = false;
std::string alternativeRoot;

// Free bytes of a fixed drive, measured where a file can really be written; 0 otherwise.
double WritableFreeBytes(char letter) {
    std::string root = std::string(1, letter) + ":\\";
    if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED) return 0;
    std::string folder = root + "TEMP";
    // An existing TEMP folder is left alone: the probe goes into a random subfolder such as
    // TEMP\TEMP12345, which the delete below removes.
    if (FolderExists(folder)) folder += "\\TEMP" + IntText(RandomInt(10000, 100000));
    CreateFolderTree(folder);
    WriteStringToFile(folder + "\\~aa.tmp", "aa", 0, false, {});
    // Free space counts only when the test file really appeared, so a fixed drive that cannot be
    // written scores 0.
    double free = FileExists(folder + "\\~aa.tmp") ? DiskFreeBytes(folder) : 0;
    DeleteFolderTree(folder, true);
    return free;
}

}  // namespace

bool TempSpaceSufficient(const std::string& folder, const TGFileInfo& package) {
    return RequiredSpace(package, folder) < DiskFreeBytes(folder) && FolderExists(folder);
}

bool FindAlternativeTemp() {
    if (searched) return !alternativeRoot.empty();
    searched = true;
    char best = 'C';
    double bestFree = WritableFreeBytes('C');
    for (char letter : {'D', 'E'}) {
        double free = WritableFreeBytes(letter);
        // Only strictly more space wins, so on a tie the earlier letter, C first, is kept.
        if (free > bestFree) {
            best = letter;
            bestFree = free;
        }
    }
    std::string temp = TempFolder(true);
    if (!temp.empty() && best != UpperCaseAscii(temp.substr(0, 1))[0]) {
        alternativeRoot = std::string(1, best) + ":\\TEMP";
        if (FolderExists(alternativeRoot)) alternativeRoot += "\\TEMP";
    }
    return !alternativeRoot.empty();
}

const std::string& AlternativeTempRoot() {
    return alternativeRoot;
}

bool ConfirmTempSpace(const std::string& folder, const TGFileInfo& package) {
    std::string question =
        TempSpaceQuestion(folder, RequiredSpace(package, folder), DiskFreeBytes(folder), package.ConfirmTempDrive(),
                          [&package](const std::string& key) { return package.LanguageTextOrDefault(key); });
    if (question.empty()) return true;
    return ConfirmBox(0, question, package.LanguageTextOrDefault("Confirm"), package.LanguageTextOrDefault("BtnText"),
                      package.GetLanguageCharset(), 0);
}
