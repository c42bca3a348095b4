/*
 * Answers the ShellFolders questions from this machine. The two shell entries are looked up by
 * name in their libraries on every call. A missing library or entry, or a failing call, therefore
 * yields empty text and sends the portable lookups to their fallbacks. The other answers come from
 * the foundation's free functions. The two free functions at the end run the portable lookups
 * against a freshly made SystemShellFolders with the default library names.
 */
#include "folders/shell_folders_win32.h"

#include <windows.h>

#include <utility>

#include "foundation/file_presence_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/unique_module_win32.h"

namespace {

constexpr int kPathBuffer = 1025;

using ShGetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
using ShGetSpecialFolderPathA = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);

template <typename Function>
Function LibraryEntry(const std::string& library, const char* entry, UniqueModule& module) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetLibraryProc(library, entry, module)));
}

// strnlen stops at the first zero but never reads past the buffer. Because the buffer starts
// zero-filled, an untouched buffer gives empty text.
std::string BufferText(const char* buffer) {
    return std::string(buffer, strnlen(buffer, kPathBuffer));
}

}  // namespace

SystemShellFolders::SystemShellFolders(std::string shellFolderLibrary, std::string shellLibrary)
    : shellFolderLibrary_(std::move(shellFolderLibrary)), shellLibrary_(std::move(shellLibrary)) {}

std::string SystemShellFolders::ShellFolderPath(int id) {
    UniqueModule module;
    const auto query = LibraryEntry<ShGetFolderPathA>(shellFolderLibrary_, "SHGetFolderPathA", module);
    char buffer[kPathBuffer] = {};
    // Only S_OK counts; any other result, success codes included, gives empty text. The flags
    // argument 0 asks for the folder's current path.
    if (query == nullptr || query(nullptr, id, nullptr, 0, buffer) != S_OK) return "";
    return BufferText(buffer);
}

std::string SystemShellFolders::SpecialFolderPath(int id) {
    UniqueModule module;
    const auto query =
        LibraryEntry<ShGetSpecialFolderPathA>(shellLibrary_, "SHGetSpecialFolderPathA", module);
    char buffer[kPathBuffer] = {};
    // FALSE asks the shell not to create the folder.
    if (query == nullptr || !query(nullptr, buffer, id, FALSE)) return "";
    return BufferText(buffer);
}

bool SystemShellFolders::FolderExists(const std::string& path) {
    // The :: prefix reaches the free function rather than this member. The empty test keeps the
    // interface's promise that empty text is never a folder.
    return !path.empty() && ::FolderExists(path);
}

std::string SystemShellFolders::WindowsFolder() {
    return ::WindowsFolder(false);
}

std::string SystemShellFolders::SystemFolder() {
    return ::SystemFolder(false);
}

std::string SystemShellFolders::RegisteredOwner() {
    return ::RegisteredOwner();
}

std::string SpecialFolderPath(SpecialFolder folder, bool separator) {
    SystemShellFolders shell;
    return FindSpecialFolder(folder, shell, separator);
}

std::string System16Folder(bool separator) {
    SystemShellFolders shell;
    return System16Folder(shell, separator);
}
