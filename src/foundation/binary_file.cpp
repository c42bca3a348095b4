/*
 * Wraps C stdio streams for binary reading and writing with 64-bit offsets. InputFile records the
 * size at opening and refuses reads past it. It also caches the stream position, so a seek to
 * where the last read ended costs nothing. OutputFile keeps a sticky failure flag: after a failed
 * write, seek or flush, every later call reports false. The free helpers read whole files, patch
 * bytes in place and stream a file in 64 KiB pieces, with 32-bit values stored little-endian.
 */
#include "foundation/binary_file.h"

#include <vector>

namespace {

int SeekTo(std::FILE* f, int64_t offset, int origin) {
#ifdef _WIN32
    // _fseeki64 and fseeko take 64-bit offsets, where fseek's long offset may be only 32 bits.
    return _fseeki64(f, offset, origin);
#else
    return fseeko(f, static_cast<off_t>(offset), origin);
#endif
}

int64_t TellOf(std::FILE* f) {
#ifdef _WIN32
    return _ftelli64(f);
#else
    return static_cast<int64_t>(ftello(f));
#endif
}

}  // namespace

void PutU32(unsigned char* at, uint32_t value) {
    // The least significant byte comes first, so 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetU32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    InputFile file(path);
    if (!file.IsOpen()) return false;
    // An empty file has size 0, so ReadAt returns 0, which matches and counts as success. A file
    // that shrank since opening reads short, which gives false.
    contents.resize(static_cast<size_t>(file.Size()));
    return file.ReadAt(0, contents.data(), contents.size()) == contents.size();
}

InputFile::InputFile(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return;
    if (SeekTo(file_, 0, SEEK_END) == 0) size_ = TellOf(file_);
    // A failed tell returns -1, which is clamped to 0 here.
    if (size_ < 0) size_ = 0;
    // -1 marks the position unknown, so the next Seek really asks the stream.
    position_ = SeekTo(file_, 0, SEEK_SET) == 0 ? 0 : -1;
}

InputFile::~InputFile() {
    if (file_) std::fclose(file_);
}

bool InputFile::Seek(int64_t offset) {
    if (!file_ || offset < 0) return false;
    // The cached position lets a seek to where the last read ended skip the system call.
    if (offset == position_) return true;
    position_ = SeekTo(file_, offset, SEEK_SET) == 0 ? offset : -1;
    return position_ == offset;
}

size_t InputFile::Read(void* buffer, size_t n) {
    if (!file_ || n == 0) return 0;
    size_t got = std::fread(buffer, 1, n, file_);
    if (position_ >= 0) position_ += static_cast<int64_t>(got);
    if (got < n) position_ = -1;  // at the end or failed: let the next seek ask the stream
    return got;
}

size_t InputFile::ReadAt(int64_t offset, void* buffer, size_t n) {
    // Offsets at or past the size recorded at opening read nothing.
    if (offset < 0 || offset >= size_ || !Seek(offset)) return 0;
    return Read(buffer, n);
}

bool InputFile::ReadU32At(int64_t offset, uint32_t& value) {
    unsigned char bytes[4];
    if (ReadAt(offset, bytes, 4) != 4) return false;
    value = GetU32(bytes);
    return true;
}

OutputFile::OutputFile(const std::string& path, Mode mode) {
    file_ = std::fopen(path.c_str(), mode == kAppend ? "ab" : "w+b");
}

OutputFile::~OutputFile() {
    Close();
}

bool OutputFile::Write(const void* data, size_t n) {
    if (!file_) return false;
    // failed_ is never cleared, so one lost write makes every later call, Close included, report
    // false.
    if (n && std::fwrite(data, 1, n, file_) != n) failed_ = true;
    return !failed_;
}

bool OutputFile::WriteU32(uint32_t value) {
    unsigned char bytes[4];
    PutU32(bytes, value);
    return Write(bytes, 4);
}

bool OutputFile::WriteAt(int64_t offset, const void* data, size_t n) {
    if (!file_) return false;
    // The current position is restored afterwards so that sequential writing continues where it
    // was.
    int64_t back = TellOf(file_);
    if (!Seek(offset) || !Write(data, n)) return false;
    return Seek(back);
}

int64_t OutputFile::Position() {
    return file_ ? TellOf(file_) : -1;
}

bool OutputFile::Seek(int64_t offset) {
    if (!file_ || SeekTo(file_, offset, SEEK_SET) != 0) failed_ = true;
    return !failed_;
}

bool OutputFile::SeekToEnd() {
    if (!file_ || SeekTo(file_, 0, SEEK_END) != 0) failed_ = true;
    return !failed_;
}

bool OutputFile::Flush() {
    if (!file_ || std::fflush(file_) != 0) failed_ = true;
    return !failed_;
}

bool OutputFile::Close() {
    // Closing an already closed file only reports the flag. The destructor's call drops the
    // result, so callers that need it must call Close themselves.
    if (!file_) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

bool PatchFile(const std::string& path, int64_t offset, const void* data, size_t n) {
    // "r+b" requires the file to exist and keeps its contents.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    bool ok = offset >= 0 && SeekTo(file, offset, SEEK_SET) == 0 && std::fwrite(data, 1, n, file) == n;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool ReadFileInPieces(const std::string& path, FunctionRef<bool(const unsigned char*, size_t)> consume) {
    InputFile file(path);
    if (!file.IsOpen()) return false;
    std::vector<unsigned char> buffer(1 << 16);
    int64_t done = 0;
    // Reading stops at the size recorded at opening. A Read of 0 before that point, as when the
    // file shrank, fails the whole call.
    while (done < file.Size()) {
        const size_t got = file.Read(buffer.data(), buffer.size());
        if (got == 0 || !consume(buffer.data(), got)) return false;
        done += static_cast<int64_t>(got);
    }
    return true;
}
