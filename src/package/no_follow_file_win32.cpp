#include <windows.h>

#include "foundation/unique_handle_win32.h"
#include "package/no_follow_file.h"

namespace {

constexpr DWORD kNoPlainFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

class Win32WriteTarget : public WriteTarget {
public:
    explicit Win32WriteTarget(UniqueHandle file) : file_(std::move(file)) {}

    bool Write(const void* data, size_t size) override {
        const char* at = static_cast<const char*>(data);
        while (!failed_ && size > 0) {
            DWORD piece = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
            DWORD wrote = 0;
            if (!WriteFile(file_.Get(), at, piece, &wrote, nullptr) || wrote == 0) failed_ = true;
            at += wrote;
            size -= wrote;
        }
        return !failed_;
    }

    void SetPackedTime(uint32_t packed) override {
        FILETIME local{}, time{};
        if (packed && DosDateTimeToFileTime(HIWORD(packed), LOWORD(packed), &local) &&
            LocalFileTimeToFileTime(&local, &time))
            SetFileTime(file_.Get(), nullptr, nullptr, &time);
    }

    void CopyTimeFrom(const std::string& source) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data))
            SetFileTime(file_.Get(), nullptr, nullptr, &data.ftLastWriteTime);
    }

    bool Close() override {
        if (file_.Valid() && !CloseHandle(file_.Release())) failed_ = true;
        return !failed_;
    }

private:
    UniqueHandle file_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<WriteTarget> OpenNoFollow(const std::string& path, WriteMode mode, std::string& refusal) {
    refusal.clear();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            refusal = kRefusedLink;
            return nullptr;
        }
        if (attributes & kNoPlainFile) {
            refusal = kRefusedNotAFile;
            return nullptr;
        }
        // A new file rather than a truncated one: a hard link to a file elsewhere is cut, and
        // a read-only or hidden file planted under the name does not block the write.
        if (mode == WriteMode::kReplace) {
            if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA(path.c_str())) return nullptr;
        }
    }
    // The reparse-point flag opens a link planted meanwhile as itself; it is refused below.
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  mode == WriteMode::kReplace ? CREATE_NEW : OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid()) return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & kNoPlainFile)) {
        refusal = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? kRefusedLink : kRefusedNotAFile;
        return nullptr;
    }
    if (mode == WriteMode::kAppend) {
        LARGE_INTEGER zero{};
        if (!SetFilePointerEx(file.Get(), zero, nullptr, FILE_END)) return nullptr;
    }
    return std::make_unique<Win32WriteTarget>(std::move(file));
}
