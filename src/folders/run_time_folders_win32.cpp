/*
 * Answers RunTimeFolderSystem from Windows: registry reads in a chosen view, checks for files and
 * folders, searches limited to fixed or remote drives, and an error box for a folder not found.
 * The free RunTimeFolder pairs a fresh SystemRunTimeFolders with the process-wide slots, so every
 * caller shares the same cached results.
 */
#include "folders/run_time_folders_win32.h"

#include <windows.h>

#include "foundation/file_presence_win32.h"
#include "foundation/file_search_win32.h"
#include "foundation/registry_win32.h"
#include "lang/language_file_win32.h"
#include "ui/rich_message_box_win32.h"

std::string SystemRunTimeFolders::RegistryString(const std::string& keyPath,
                                                 const std::string& valueName, bool view64) {
    return ReadRegistryString(keyPath, valueName, "", view64);
}

bool SystemRunTimeFolders::FileExists(const std::string& path) {
    return ::FileExists(path);
}

bool SystemRunTimeFolders::FolderExists(const std::string& path) {
    return ::FolderExists(path);
}

bool SystemRunTimeFolders::FindFileOnDrives(const std::string& fileName, bool network,
                                            std::string& found) {
    // Only the fixed and remote drive types are ever passed, chosen by the network flag.
    return ::FindFileOnDrives(fileName, network ? DRIVE_REMOTE : DRIVE_FIXED, found);
}

bool SystemRunTimeFolders::FindFolderOnDrives(const std::string& folder, bool network,
                                              std::string& found) {
    return ::FindFolderOnDrives(folder, network ? DRIVE_REMOTE : DRIVE_FIXED, found);
}

// The message comes from the language file under the key "RunTimeDir_01", given the quoted default
// text and displayName.
void SystemRunTimeFolders::ShowNotFound(const std::string& displayName) {
    ErrorBox(0,
             LanguageFileMessage("RunTimeDir_01", "RunTimeDir (<?>)<P><P>Not Found!", displayName),
             "", "", 0);
}

std::string RunTimeFolder(int number, bool separator) {
    SystemRunTimeFolders system;
    return RunTimeFolder(number, separator, ProcessRunTimeFolders(), system);
}
