// Walking the file records of one package file and reading their bodies in pieces.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/binary_file.h"
#include "foundation/function_ref.h"

// One length-framed file record as found in the file.
struct RecordFrame {
    int64_t Offset = 0;      // of the 32-bit length
    int64_t DataOffset = 0;  // of the stored bytes
    int64_t StoredSize = 0;  // abs(length)
    bool Compressed = false; // length > 0: one zlib stream
    bool Truncated = false;  // the stored bytes run past the package end
};

class RecordWalker {
public:
    // Records lie from `start` up to the trailer; `packageEnd` is the offset just past it.
    RecordWalker(InputFile& file, int64_t start, int64_t packageEnd);
    // The next record; false when fewer bytes than an entry needs remain before the end.
    bool Next(RecordFrame& frame);
    int64_t Position() const { return position_; }

private:
    InputFile& file_;
    int64_t position_;
    int64_t end_;
};

// Receives the body of a record piece by piece; returns false to stop reading.
using BodySink = FunctionRef<bool(const char* data, size_t size)>;

struct RecordBodyStatus {
    std::string Error;          // empty when the body read cleanly (a stopped sink is clean)
    int ZlibCode = 0;           // the zlib code behind Error; 0 when zlib did not fail
    bool TrailingData = false;  // the only fault: bytes follow the end of the zlib stream
};

// Buffers that record reading keeps from one record to the next: a package of many small
// records would otherwise allocate two for each. Grown on demand, never zeroed.
class RecordBuffers {
public:
    unsigned char* In(size_t size) { return Fit(in_, inSize_, size); }
    unsigned char* Out(size_t size) { return Fit(out_, outSize_, size); }

private:
    static unsigned char* Fit(std::unique_ptr<unsigned char[]>& buffer, size_t& have, size_t size);
    std::unique_ptr<unsigned char[]> in_, out_;
    size_t inSize_ = 0, outSize_ = 0;
};

// Reads the body of a record (inflating compressed records) into the sink in pieces of at
// most 64 KiB, so memory stays bounded whatever the record's size. A compressed record whose
// stored bytes end before its stream does reports Z_BUF_ERROR, as inflate would. `buffers`
// (none: buffers of this call's own) lets a caller reading many records reuse them.
RecordBodyStatus ReadRecordBody(InputFile& file, const RecordFrame& frame, const BodySink& sink,
                                RecordBuffers* buffers = nullptr);

// Splits a record body into its name header (up to the first zero byte) and its contents.
class RecordBodySplitter {
public:
    // Name headers longer than this are taken as damage rather than buffered without end.
    static constexpr size_t kMaxNameHeader = 65536;
    using ContentsSink = std::function<bool(const char* data, size_t size)>;
    explicit RecordBodySplitter(ContentsSink contents) : contents_(std::move(contents)) {}
    // Feed for ReadRecordBody.
    bool Feed(const char* data, size_t size);
    bool HeaderComplete() const { return headerComplete_; }
    bool HeaderTooLong() const { return headerTooLong_; }
    const std::string& NameHeader() const { return header_; }

private:
    ContentsSink contents_;
    std::string header_;
    bool headerComplete_ = false;
    bool headerTooLong_ = false;
};

// What `vpack list` and `vpack verify` need to know of one record.
struct RecordSummary {
    std::string NameHeader;
    uint64_t ContentSize = 0;
    std::string Error;  // empty when the record reads cleanly
};
RecordSummary SummariseRecord(InputFile& file, const RecordFrame& frame);
