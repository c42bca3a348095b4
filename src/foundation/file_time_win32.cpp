/*
 * Sets or reads file modification times. Packed local dates go through the inline helpers, while
 * copying reads the source's attributes without opening it. Targets are opened sharing read and
 * write, so files open elsewhere can still be stamped.
 */
#include "foundation/file_time_win32.h"

#include "foundation/unique_handle_win32.h"

namespace {

UniqueHandle OpenForTimes(const std::string& path, DWORD access) {
    return UniqueHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool SetPackedFileTime(const std::string& path, uint32_t packed) {
    // 0 stands for no time, so the file is not even opened and the call succeeds.
    if (packed == 0) return true;
    const UniqueHandle file = OpenForTimes(path, GENERIC_WRITE);
    return file.Valid() && SetPackedFileTime(file.Get(), packed);
}

bool CopyFileTime(const std::string& source, const std::string& path) {
    // Read from the directory entry, so that a source held open by others (or running) is fine.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data)) return false;
    const UniqueHandle to = OpenForTimes(path, GENERIC_WRITE);
    return to.Valid() && SetFileTime(to.Get(), nullptr, nullptr, &data.ftLastWriteTime);
}

uint32_t PackedFileTimeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    WORD date = 0, time = 0;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    // The date goes in the high word and the time in the low word; any failed step above yields 0,
    // the same as unknown.
    return static_cast<uint32_t>(date) << 16 | time;
}
