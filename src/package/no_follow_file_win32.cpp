#include <windows.h>

#include "foundation/entry_identity_win32.h"
#include "foundation/file_time_win32.h"
#include "foundation/unique_handle_win32.h"
#include "package/no_follow_file.h"

namespace {

constexpr DWORD kNoPlainFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

    void SetPackedTime(uint32_t packed) override { SetPackedFileTime(file_.Get(), packed); }

    void CopyTimeFrom(const std::string& source) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data))
            SetFileTime(file_.Get(), nullptr, nullptr, &data.ftLastWriteTime);
    }

    bool Close() override {
        if (!file_.Close()) failed_ = true;
        return !failed_;
    }

private:
    UniqueHandle file_;
    bool failed_ = false;
};

// The resolved path of the folder files are written to. Extraction writes every file of a run
// into one folder, so it is looked up once, not for every file; a folder swapped for a link
// meanwhile then no longer matches, which refuses the write.
const std::string& ResolvedFolderOf(const std::string& folder) {
    static std::string lastFolder, lastResolved;
    if (folder != lastFolder || lastResolved.empty()) {
        lastResolved = ResolvedFolderPath(folder);
        lastFolder = folder;
    }
    return lastResolved;
}

// Why the open file must not be written (null when it may): not a plain file, or not the entry
// `path` names in its folder but a file reached through a link. The resolved path is checked
// against the folder's own, so that links above the folder do not matter.
const char* WhyNotWritable(HANDLE file, const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) return kRefusedNotAFile;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return kRefusedLink;
    if (info.dwFileAttributes & kNoPlainFile) return kRefusedNotAFile;
    const size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return EntryIsItself(file, ResolvedFolderOf(folder), name) ? nullptr : kRefusedLink;
}

std::unique_ptr<WriteTarget> Refused(const char* reason, std::string& refusal) {
    refusal = reason;
    return nullptr;
}

}  // namespace

std::unique_ptr<WriteTarget> OpenNoFollow(const std::string& path, WriteMode mode, std::string& refusal) {
    refusal.clear();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Refused(kRefusedLink, refusal);
        if (attributes & kNoPlainFile) return Refused(kRefusedNotAFile, refusal);
    }
    if (mode == WriteMode::kReplace && attributes != INVALID_FILE_ATTRIBUTES) {
        // A new file rather than a truncated one: a hard link to a file elsewhere is cut, and a
        // read-only file planted under the name does not block the write. The name is checked
        // first, as Wine applies a delete given a Unix link to the link's target.
        {
            const UniqueHandle existing = OpenEntryItself(path);
            if (!existing.Valid()) return nullptr;
            if (const char* reason = WhyNotWritable(existing.Get(), path)) return Refused(reason, refusal);
        }
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileA(path.c_str())) return nullptr;
    }
    // The reparse-point flag opens a link planted meanwhile as itself; it is refused below. Only
    // a file that this run made is appended to, so a missing one is not made again.
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  mode == WriteMode::kReplace ? CREATE_NEW : OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid()) return nullptr;
    if (const char* reason = WhyNotWritable(file.Get(), path)) return Refused(reason, refusal);
    if (mode == WriteMode::kAppend) {
        LARGE_INTEGER zero{};
        if (!SetFilePointerEx(file.Get(), zero, nullptr, FILE_END)) return nullptr;
    }
    return std::make_unique<Win32WriteTarget>(std::move(file));
}
