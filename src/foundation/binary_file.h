// Plain binary file access for the portable core: read-only (others may read and write the
// file meanwhile) and write access with 64-bit offsets. Failures are values, never exceptions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/function_ref.h"

class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Size at the time the file was opened; 0 when it is not open.
    int64_t Size() const { return size_; }
    // Reads up to n bytes at offset; returns how many were read (0 when out of range).
    size_t ReadAt(int64_t offset, void* buffer, size_t n);
    // Sequential reading from the current position.
    bool Seek(int64_t offset);
    size_t Read(void* buffer, size_t n);
    // Little-endian 32-bit value at offset; false when fewer than 4 bytes are there.
    bool ReadU32At(int64_t offset, uint32_t& value);

private:
    std::FILE* file_ = nullptr;
    int64_t size_ = 0;
    // Where the next read starts, so that a seek to it costs no system call (reading a package
    // seeks before every record); -1 when unknown.
    int64_t position_ = 0;
};

class OutputFile {
public:
    enum Mode { kCreate, kAppend };
    // kCreate creates or truncates the file; kAppend writes at the end of an existing file
    // or creates it.
    explicit OutputFile(const std::string& path, Mode mode = kCreate);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Write(const void* data, size_t n);
    bool Write(const std::string& data) { return Write(data.data(), data.size()); }
    bool WriteU32(uint32_t value);
    bool WriteAt(int64_t offset, const void* data, size_t n);
    int64_t Position();
    bool Seek(int64_t offset);
    bool SeekToEnd();
    bool Flush();
    // Flushes and closes; false when anything written was lost.
    bool Close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Hands the whole file to consume piece by piece, in order; false when it cannot be opened or
// read to its end, or when consume returns false.
bool ReadFileInPieces(const std::string& path, FunctionRef<bool(const unsigned char*, size_t)> consume);

// Reads a whole (small) file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

void PutU32(unsigned char* at, uint32_t value);
uint32_t GetU32(const unsigned char* at);

// Overwrites n bytes at offset of an existing file, leaving the rest as it is; false when the
// file cannot be opened for writing or the bytes were not all written.
bool PatchFile(const std::string& path, int64_t offset, const void* data, size_t n);
