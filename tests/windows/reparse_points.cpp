#include "reparse_points.h"

#include <windows.h>
#include <winioctl.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/file_presence_win32.h"
#include "foundation/unique_handle_win32.h"
#include "polling.h"

namespace {

// Not declared for the Windows XP headers the project builds with.
constexpr DWORD kSymlinkToFolder = 0x1;      // SYMBOLIC_LINK_FLAG_DIRECTORY
constexpr DWORD kSymlinkUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE

// An entry of a module every process has loaded, as the caller's function type (nullptr when the
// system lacks it).
template <typename Function>
Function SystemEntry(const char* module, const char* entry) {
    const HMODULE loaded = GetModuleHandleA(module);
    const FARPROC proc = loaded != nullptr ? GetProcAddress(loaded, entry) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : std::string();
}

std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

struct ProcessHeapFree {
    void operator()(char* memory) const { HeapFree(GetProcessHeap(), 0, memory); }
};

// The Unix path of a Windows path under Wine ("" elsewhere, or when Wine knows none).
std::string UnixPath(const std::string& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto unixFileName = SystemEntry<UnixFileName>("kernel32.dll", "wine_get_unix_file_name");
    const std::string full = FullPath(path);
    if (unixFileName == nullptr || full.empty()) return "";
    const std::unique_ptr<char, ProcessHeapFree> name(unixFileName(Wide(full).c_str()));
    return name ? std::string(name.get()) : std::string();
}

// Starts a Unix program under Wine. Wine hands back no handle for it, so the caller waits for
// what the program does instead.
bool StartUnixProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(("Z:" + program).c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    return true;
}

// The reparse data of a junction to the absolute folder target (the mount-point form of
// REPARSE_DATA_BUFFER): the path the system follows, then the path shown, each ending in a zero.
std::vector<BYTE> MountPointData(const std::string& target) {
    const std::wstring substitute = Wide("\\??\\" + target), print = Wide(target);
    const size_t substituteBytes = substitute.size() * 2, printBytes = print.size() * 2;
    std::vector<BYTE> data;
    const auto put16 = [&data](size_t value) {
        data.push_back(static_cast<BYTE>(value & 0xFF));
        data.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
    };
    put16(IO_REPARSE_TAG_MOUNT_POINT & 0xFFFF);
    put16(IO_REPARSE_TAG_MOUNT_POINT >> 16);
    put16(8 + substituteBytes + 2 + printBytes + 2);  // the bytes after this header
    put16(0);
    put16(0);  // where the substitute name starts in the path buffer, and its length
    put16(substituteBytes);
    put16(substituteBytes + 2);  // the shown name after the substitute's zero
    put16(printBytes);
    for (const wchar_t c : substitute) put16(c);
    put16(0);
    for (const wchar_t c : print) put16(c);
    put16(0);
    return data;
}

bool MakeSymlink(const std::string& link, const std::string& target, DWORD kind) {
    using CreateLink = BOOLEAN(WINAPI*)(LPCSTR, LPCSTR, DWORD);
    const auto create = SystemEntry<CreateLink>("kernel32.dll", "CreateSymbolicLinkA");
    if (create == nullptr || target.empty() || GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    // Unprivileged first (developer mode); systems before it refuse that flag. Success alone
    // proves nothing: Wine's answers it and makes no link.
    for (const DWORD flags : {kind | kSymlinkUnprivileged, kind})
        if (create(link.c_str(), target.c_str(), flags) && IsReparsePoint(link)) return true;
    return false;
}

}  // namespace

bool IsReparsePoint(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool UnderWine() {
    using WineVersion = const char*(CDECL*)();
    return SystemEntry<WineVersion>("ntdll.dll", "wine_get_version") != nullptr;
}

bool MakeJunction(const std::string& link, const std::string& targetFolder) {
    const std::string target = FullPath(targetFolder);
    if (target.empty() || !FolderExists(target) || !CreateDirectoryA(link.c_str(), nullptr)) return false;
    bool made = false;
    {
        const UniqueHandle folder(CreateFileA(link.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        std::vector<BYTE> data = MountPointData(target);
        DWORD returned = 0;
        made = folder.Valid() && DeviceIoControl(folder.Get(), FSCTL_SET_REPARSE_POINT, data.data(),
                                                 static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr);
    }
    if (made && IsReparsePoint(link)) return true;
    RemoveDirectoryA(link.c_str());  // still the plain empty folder made above
    return false;
}

bool MakeFolderSymlink(const std::string& link, const std::string& targetFolder) {
    return FolderExists(targetFolder) && MakeSymlink(link, FullPath(targetFolder), kSymlinkToFolder);
}

bool MakeFileSymlink(const std::string& link, const std::string& targetFile) {
    return FileExists(targetFile) && MakeSymlink(link, FullPath(targetFile), 0);
}

namespace {

// How long the effect of a Unix program is waited for.
constexpr DWORD kUnixProgramWaitMs = 10000;

// Runs a Unix shell script under Wine (its arguments are $1, $2, ...) and waits until it has
// run: a Unix program under Wine gives no handle to wait on, and what it does may be invisible
// to Windows programs (a link to nothing), so the script leaves a mark file that is watched.
// Paths passed must not hold blanks or quotes.
bool RunUnixScript(const std::string& script, const std::vector<std::string>& unixArguments,
                   const std::string& markNear) {
    const std::string mark = markNear + ".script-done", unixMark = UnixPath(mark);
    if (!UnderWine() || unixMark.empty()) return false;
    std::vector<std::string> arguments = {"-c", script + "; touch " + unixMark, "sh"};
    arguments.insert(arguments.end(), unixArguments.begin(), unixArguments.end());
    if (!StartUnixProgram("/bin/sh", arguments)) return false;
    const bool ran = WaitUntil([&mark] { return FileExists(mark); }, kUnixProgramWaitMs);
    DeleteFileA(mark.c_str());
    return ran;
}

}  // namespace

bool MakeUnixSymlink(const std::string& link, const std::string& target) {
    if (GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const std::string unixLink = UnixPath(link), unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return false;
    return RunUnixScript("ln -s -- $1 $2", {unixTarget, unixLink}, link) &&
           RunUnixScript("test -L $1 && touch $1.is-link", {unixLink}, link) && DeleteFileA((link + ".is-link").c_str());
}

bool RemoveUnixSymlink(const std::string& link) {
    const std::string unixLink = UnixPath(link);
    return !unixLink.empty() && RunUnixScript("test -L $1 && rm -f -- $1", {unixLink}, link);
}

bool MakeUnixFolderSymlink(const std::string& link, const std::string& targetFolder) {
    if (!UnderWine() || !FolderExists(targetFolder) || GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const std::string unixLink = UnixPath(link), unixTarget = UnixPath(targetFolder);
    if (unixLink.empty() || unixTarget.empty()) return false;
    if (!StartUnixProgram("/usr/bin/ln", {"-s", "--", unixTarget, unixLink})) return false;
    return WaitUntil([&link] { return IsReparsePoint(link); }, kUnixProgramWaitMs);
}

bool RemoveLink(const std::string& link) {
    const DWORD attributes = GetFileAttributesA(link.c_str());
    const bool seen = attributes != INVALID_FILE_ATTRIBUTES;
    if (seen && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;  // no link: not ours to remove
    if (UnderWine()) {
        // rm removes a link itself, where Wine's calls would act on its target. A link whose target
        // is gone is not seen by Windows programs at all, so its removal cannot be watched.
        const std::string unixLink = UnixPath(link);
        if (unixLink.empty() || !StartUnixProgram("/usr/bin/rm", {"-f", "--", unixLink})) return !seen;
        return !seen || WaitUntil([&link] { return GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES; },
                                   kUnixProgramWaitMs);
    }
    if (!seen) return true;
    // Windows removes a link itself with these, never its target.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(link.c_str()) != 0 : DeleteFileA(link.c_str()) != 0;
}
