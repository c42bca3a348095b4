/*
 * Queries the free space of a path's disk and ejects CD media. The free-space query uses
 * GetDiskFreeSpaceExA when kernel32 exports it and falls back to the 32-bit GetDiskFreeSpaceA
 * otherwise. The eject opens the raw drive device, read-write first and then read-only, and sends
 * IOCTL_STORAGE_EJECT_MEDIA.
 */
#include "foundation/disk_drive_win32.h"

#include <windows.h>
#include <winioctl.h>

#include <cctype>

#include "foundation/debug_output_win32.h"
#include "foundation/path_utils.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"

namespace {

using GetDiskFreeSpaceExFunction = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// Systems before Windows 95 OSR2 lack the 64-bit query; asked once, kernel32 stays loaded.
GetDiskFreeSpaceExFunction FreeSpaceQuery() {
    // The lambda runs once, on the first call, so GetProcAddress is not repeated.
    static const GetDiskFreeSpaceExFunction query = [] {
        const HMODULE kernel = GetModuleHandleA("kernel32.dll");
        const FARPROC proc = kernel != nullptr ? GetProcAddress(kernel, "GetDiskFreeSpaceExA") : nullptr;
        // Converts through a plain function-pointer type on the way from FARPROC to the exact
        // signature; a missing export stays null.
        return reinterpret_cast<GetDiskFreeSpaceExFunction>(reinterpret_cast<void (*)()>(proc));
    }();
    return query;
}

bool FreeBytesEx(GetDiskFreeSpaceExFunction query, const std::string& root, double& free) {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!query(root.c_str(), &available, &total, &totalFree)) return false;
    // Takes the bytes available to the calling user, which can be fewer than the disk's total free
    // bytes when quotas apply.
    free = static_cast<double>(available.QuadPart);
    return true;
}

std::string HandleText(HANDLE handle) {
    return IntText(static_cast<int64_t>(reinterpret_cast<intptr_t>(handle)));
}

UniqueHandle OpenDevice(const std::string& device, DWORD access, const char* debugLabel) {
    // Sharing read and write lets the open succeed while other handles to the drive exist.
    UniqueHandle handle(CreateFileA(device.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    // The handle value goes to the debug output; a failed open shows INVALID_HANDLE_VALUE as -1.
    DebugWrite(std::string(debugLabel) + device + " " + HandleText(handle.Get()));
    return handle;
}

}  // namespace

// The system calls below report failures as values.
double DiskFreeBytes(const std::string& path) {
    std::string normalised = path;
    double free = 0;
    if (const GetDiskFreeSpaceExFunction query = FreeSpaceQuery()) {
        // Tries two root forms from DiskRootOf and takes the first that answers; when both fail, 0
        // is returned rather than falling back to the old query.
        if (FreeBytesEx(query, DiskRootOf(normalised, false), free) ||
            FreeBytesEx(query, DiskRootOf(normalised, true), free))
            return free;
        return 0;
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(DiskRootOf(normalised, true).c_str(), &sectorsPerCluster, &bytesPerSector,
                           &freeClusters, &clusters))
        return 0;
    // The first factor is converted to double, so the whole product is computed in double. For
    // example 8 * 512 * 2000000 = 8192000000 would overflow 32 bits.
    return static_cast<double>(sectorsPerCluster) * bytesPerSector * freeClusters;
}

bool EjectCD(const std::string& path) {
    if (path.empty()) return false;
    // Only a drive letter A..Z, in either case, is accepted; anything else is refused before any
    // device is opened.
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (drive < 'A' || drive > 'Z') return false;
    const std::string root = std::string(1, drive) + ":\\";
    if (GetDriveTypeA(root.c_str()) != DRIVE_CDROM) return false;

    // "\\.\D:" names the volume device of drive D, which DeviceIoControl needs.
    const std::string device = std::string("\\\\.\\") + drive + ":";
    UniqueHandle handle = OpenDevice(device, GENERIC_READ | GENERIC_WRITE, "EjectCD-2: ");
    // Some drives cannot be opened for writing, so read access alone is tried as well.
    if (!handle.Valid()) handle = OpenDevice(device, GENERIC_READ, "EjectCD-3: ");
    if (!handle.Valid()) return false;
    DWORD returned = 0;
    return DeviceIoControl(handle.Get(), IOCTL_STORAGE_EJECT_MEDIA, nullptr, 0, nullptr, 0, &returned,
                           nullptr) != FALSE;
}
