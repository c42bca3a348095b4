/*
 * Performs file reads, writes, appends and size lookups through Win32 handles. Each operation
 * opens, works and closes within one call and reports failure as a value. Writing goes through
 * OpenForWriting, which either truncates the file or places the position at its end;
 * WriteStringToFile hands pieces to WritePiece via WriteInPieces.
 */
#include "foundation/file_io_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/file_time_win32.h"
#include "foundation/unique_find_win32.h"
#include "foundation/unique_handle_win32.h"

namespace {

// Whether a block of `bytes` can be had now.
bool MemoryAvailable(size_t bytes) {
    // A malloc of the full size is tried and freed, so that a read too large for memory returns
    // false instead of resize throwing.
    void* probe = std::malloc(bytes);
    const bool available = probe != nullptr;
    std::free(probe);
    return available;
}

// Opened for writing: made anew, or (append) opened or created with the position at its end.
UniqueHandle OpenForWriting(const std::string& path, bool append) {
    // An append shares writing with others, so that several writers such as log users can hold the
    // file at once; a fresh write lets others only read.
    const DWORD share = append ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER start{};
    // A failed seek to the end closes the handle, so the caller sees an invalid handle rather than
    // writing at the start.
    if (file.Valid() && append && !SetFilePointerEx(file.Get(), start, nullptr, FILE_END)) file.Reset();
    return file;
}

size_t WritePiece(HANDLE file, const char* data, size_t size) {
    DWORD written = 0;
    // A failed WriteFile counts as 0 bytes written, which callers compare against the size asked
    // for.
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) ? written : 0;
}

}  // namespace

int64_t FileSizeByName(const std::string& path) {
    WIN32_FIND_DATAA found;
    if (!FindFirst(path, found)) return 0;
    // The two 32-bit halves are joined into the 64-bit size; the high half is shifted after
    // widening so that no bits are lost.
    return (static_cast<int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

bool ReadFilePart(const std::string& path, int64_t maxLength, std::string& text, int64_t offset) {
    text.clear();
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // offset >= size also rejects every empty file, even with offset 0.
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || offset < 0 || offset >= size.QuadPart) return false;
    int64_t wanted = size.QuadPart - offset;
    if (maxLength > 0 && maxLength < wanted) wanted = maxLength;
    LARGE_INTEGER start{};
    start.QuadPart = offset;
    // A length beyond what std::string can hold is refused before any allocation.
    if (wanted > static_cast<int64_t>(text.max_size()) || !SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN))
        return false;
    // A file larger than the process can hold now is refused, not a reason to end the program.
    if (!MemoryAvailable(static_cast<size_t>(wanted))) return false;
    text.resize(static_cast<size_t>(wanted));
    size_t done = 0;
    while (done < text.size()) {
        DWORD got = 0;
        // ReadFile takes a DWORD count, so the read goes in pieces of at most 1 GiB.
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(text.size() - done, 0x40000000));
        // got == 0 means the end of file came early, for example when another writer shortened the
        // file meanwhile.
        if (!ReadFile(file.Get(), &text[done], ask, &got, nullptr) || got == 0) break;
        done += got;
    }
    // A short read leaves no partial text; since wanted is at least 1 here, a non-empty text means
    // success.
    if (done < text.size()) text.clear();
    return !text.empty();
}

bool WriteStringToFile(const std::string& path, const std::string& text, uint32_t packedDate, bool append,
                       const FileProgress& progress) {
    const UniqueHandle file = OpenForWriting(path, append);
    if (!file.Valid()) return false;
    const bool complete = WriteInPieces(text, progress, [&](const char* data, size_t size) {
        return WritePiece(file.Get(), data, size);
    });
    // The packed date is set only after every byte has arrived, so an incomplete file keeps the
    // time of writing.
    if (complete) SetPackedFileTime(file.Get(), packedDate);
    return complete;
}

bool AppendToFile(const std::string& path, const std::string& text, uint32_t packedDate) {
    const UniqueHandle file = OpenForWriting(path, true);
    if (!file.Valid()) return false;
    // An empty text counts as written in full, and only the file is created or opened.
    const bool complete = text.empty() || WritePiece(file.Get(), text.data(), text.size()) == text.size();
    // The date is applied whether or not the write succeeded.
    SetPackedFileTime(file.Get(), packedDate);
    return complete;
}
