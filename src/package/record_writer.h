// Writing file records: a name header and (part of) a file's contents, stored or deflated,
// streamed from disk in pieces and kept within a byte budget.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/binary_file.h"

struct PackageFileEntry;

// The most bytes one record can frame: its length is a signed 32-bit value.
constexpr int64_t kMaxRecordBytes = INT32_MAX;

// Reads the contents of one packed file from start to end, from disk or from memory, across
// as many records as the file is cut into.
class ContentReader {
public:
    explicit ContentReader(const PackageFileEntry& entry);
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;

    // Why the contents cannot be read (file missing, size changed); empty while all is well.
    const std::string& Error() const { return error_; }
    uint64_t Size() const { return size_; }
    uint64_t Remaining() const { return size_ - position_; }
    // Reads exactly n bytes (n <= Remaining()); false, with Error() set, when the file runs short.
    bool Read(char* buffer, size_t n);
    // After the last byte: false, with Error() set, when the file has grown meanwhile.
    bool CheckEnded();

private:
    const PackageFileEntry& entry_;
    InputFile file_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    std::string error_;
};

// The name header as it is stored: the "|"-list of RecordNameHeader and the zero byte that ends it.
// Empty when no list delimiter is free for the name (error set).
std::string StoredNameHeader(const PackageFileEntry& entry, bool withRunMark, std::string& error);

// Whether a record with this name header and at least one byte of the remaining contents (none
// when nothing remains) is sure to fit in `budget` stored bytes.
bool RecordPieceFits(size_t headerSize, uint64_t contentsLeft, int level, int64_t budget);

// Writes one record at the end of `out`: its length, then the name header and as much of the
// remaining contents as keeps the stored bytes within `budget` (at most kMaxRecordBytes). Level
// 0 stores the body as it is, 1 to 9 deflates it. Sets `taken` to the content bytes written;
// returns an error text, empty on success. Call only when RecordPieceFits.
std::string WriteRecordPiece(OutputFile& out, const std::string& storedHeader, ContentReader& contents,
                             int level, int64_t budget, uint64_t& taken);

// The same record, deflated whole into memory (level 1 to 9): the bytes WriteRecordPiece would
// write for contents that fit one record. Returns an error text, empty on success.
std::string DeflatedRecord(const std::string& storedHeader, ContentReader& contents, int level, std::string& record);

// One file as one whole record at the end of out (level 0 stores it); size receives the file's
// size. Returns an error text, empty on success.
std::string WriteFileRecord(OutputFile& out, const PackageFileEntry& entry, int level, uint64_t& size);
