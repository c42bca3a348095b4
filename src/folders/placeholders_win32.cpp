/*
 * Answers PlaceholderSource from this machine. Each SystemPlaceholderSource method forwards to a
 * system, folder or foundation helper and adds at most a small check of its own. The false passed
 * to the folder helpers goes with the source's rule that folders come without a trailing "\". The
 * free ExpandPlaceholders builds a fresh source and ExpandOptions on each call and expands against
 * the process-wide PlaceholderValues, so the install folders given to SetInstallFolders before the
 * call are the ones used.
 */
#include "folders/placeholders_win32.h"

#include <windows.h>

#include <vector>

#include "folders/run_time_folders_win32.h"
#include "folders/shell_folders_win32.h"
#include "foundation/command_line_win32.h"
#include "foundation/date_time_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"
#include "foundation/registry_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/system_info_win32.h"

int64_t SystemPlaceholderSource::Now() {
    return LocalTimeNow();
}

std::string SystemPlaceholderSource::DateSeparator() {
    return UserDateSeparator();
}

std::string SystemPlaceholderSource::TimeSeparator() {
    return UserTimeSeparator();
}

// LOCALE_SMONTHNAME1 to LOCALE_SMONTHNAME12 are consecutive constants, so month 1 maps to the
// first and 12 to the last; the range check keeps the sum inside that run.
std::string SystemPlaceholderSource::MonthName(int month) {
    if (month < 1 || month > 12) return "";
    char name[80] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + month - 1, name,
                                      sizeof name);
    // GetLocaleInfoA counts the terminating null, so "January" returns 8 and gives 7 characters; a
    // result of 0 (failure) or 1 (an empty name) gives the empty text.
    return length > 1 ? std::string(name, length - 1) : "";
}

std::string SystemPlaceholderSource::LoggedUserName() {
    return UserName();
}

std::string SystemPlaceholderSource::RegisteredOwner() {
    return ::RegisteredOwner();
}

std::string SystemPlaceholderSource::RegisteredOrganization() {
    return ::RegisteredOrganization();
}

std::string SystemPlaceholderSource::ComputerName() {
    return ::ComputerName();
}

std::string SystemPlaceholderSource::UserDomain() {
    return ::UserDomain();
}

std::string SystemPlaceholderSource::RegistryString(const std::string& keyPath,
                                                    const std::string& valueName) {
    return ReadRegistryString(keyPath, valueName, "");
}

// An empty path is answered false without asking the system.
bool SystemPlaceholderSource::FolderExists(const std::string& path) {
    return !path.empty() && ::FolderExists(path);
}

std::string SystemPlaceholderSource::WindowsFolder() {
    return ::WindowsFolder(false);
}

std::string SystemPlaceholderSource::SystemFolder() {
    return ::SystemFolder(false);
}

std::string SystemPlaceholderSource::System16Folder() {
    return ::System16Folder(false);
}

std::string SystemPlaceholderSource::TempFolder() {
    return ::TempFolder(false);
}

std::string SystemPlaceholderSource::OwnFolder() {
    return ::OwnFolder(false);
}

// The /OriginExe switch, defaulting to the launcher's own file, reduced to its folder without
// separator; for example "/OriginExe=C:\Setup\app.exe" gives "C:\Setup". When the folder part
// comes out empty, the launcher's own folder is used instead.
std::string SystemPlaceholderSource::OriginFolder() {
    const std::string origin = GetSwitch("/OriginExe", OwnExePath());
    const std::string folder = WithoutSeparator(FolderOf(origin));
    return folder.empty() ? ::OwnFolder(false) : folder;
}

std::string SystemPlaceholderSource::Special(SpecialFolder folder) {
    return SpecialFolderPath(folder, false);
}

std::string SystemPlaceholderSource::RunTimeFolder(int number) {
    return ::RunTimeFolder(number, false);
}

// The first call, with no buffer, returns the size needed including the null. The second returns
// the length without it, which must be at most that size. A 0 from either call, or any larger
// result, returns the input path unchanged.
std::string SystemPlaceholderSource::FullPath(const std::string& path) {
    const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<char> buffer(needed + 1, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), needed + 1, buffer.data(), nullptr);
    return length > 0 && length <= needed ? std::string(buffer.data(), length) : path;
}

// Adapts the flag-style call to the options form; the source holds no state, so a local one per
// call is enough.
std::string ExpandPlaceholders(const std::string& text, const std::string& folderSuffix,
                               bool resolveDots, bool userVariables, bool folders) {
    SystemPlaceholderSource source;
    ExpandOptions options;
    options.FolderSuffix = folderSuffix;
    options.ResolveDots = resolveDots;
    options.UserVariables = userVariables;
    options.Folders = folders;
    return ExpandPlaceholders(text, options, ProcessPlaceholderValues(), source);
}
