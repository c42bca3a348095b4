/*
 * Walks the length-framed file records between a package's start and its trailer and streams each
 * body to a caller's sink in bounded pieces. RecordWalker builds frames from the signed 32-bit
 * length in front of each record. ReadRecordBody refuses truncated frames, inflates
 * positive-length records as one zlib stream and copies the others raw, with buffers a caller may
 * keep across records. RecordBodySplitter sits between that reader and a contents sink and holds
 * back the bytes before the first zero as the name header. SummariseRecord combines them to count
 * contents bytes and report the first error.
 */
#include "package/package_records.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "package/package_file.h"

namespace {

constexpr size_t kPiece = 65536;

// Buffers for `bytes` bytes: the piece size at most, 4 KiB at least.
size_t PieceFor(int64_t bytes) {
    // A 100-byte record gets 4096-byte buffers and a 1 MiB record gets 65536-byte ones.
    return static_cast<size_t>(std::clamp<int64_t>(bytes, 4096, static_cast<int64_t>(kPiece)));
}

RecordBodyStatus ZlibFailure(int code, const z_stream& stream) {
    RecordBodyStatus status;
    status.Error = std::string("zlib: ") + (stream.msg ? stream.msg : zError(code));
    status.ZlibCode = code;
    return status;
}

RecordBodyStatus CutShort(const char* what) {
    RecordBodyStatus status;
    status.Error = what;
    status.ZlibCode = Z_BUF_ERROR;
    return status;
}

RecordBodyStatus InflateBody(InputFile& file, const RecordFrame& frame, const BodySink& sink, RecordBuffers& buffers) {
    z_stream stream{};
    int code = inflateInit(&stream);
    if (code != Z_OK) return ZlibFailure(code, stream);
    // A small record gets small buffers (the output comes in pieces of any size).
    const size_t inSize = PieceFor(frame.StoredSize), outSize = PieceFor(frame.StoredSize * 8);
    unsigned char* const in = buffers.In(inSize);
    unsigned char* const out = buffers.Out(outSize);
    int64_t left = frame.StoredSize;
    file.Seek(frame.DataOffset);
    RecordBodyStatus status;
    code = Z_OK;
    // The loop ends at the end of the zlib stream, on a zlib error, when the stored bytes run out,
    // or when the sink refuses a piece.
    while (code != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            // Every stored byte has been consumed without reaching the stream's end; CutShort
            // reports this as Z_BUF_ERROR.
            if (left == 0) {
                status = CutShort("compressed record ends before its stream");
                break;
            }
            size_t want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(inSize)));
            size_t got = file.Read(in, want);
            if (got == 0) {
                status = CutShort("record cut short by the end of the file");
                break;
            }
            left -= static_cast<int64_t>(got);
            stream.next_in = in;
            stream.avail_in = static_cast<uInt>(got);
        }
        // The output buffer is reused on each pass, which works only because each piece is handed
        // to the sink before the next inflate call.
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(outSize);
        code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END) {
            // Z_BUF_ERROR with input left means the stream cannot go on.
            status = ZlibFailure(code, stream);
            break;
        }
        size_t produced = outSize - stream.avail_out;
        // A sink that returns false stops the reading without an error, so the status stays empty.
        if (produced && !sink(reinterpret_cast<const char*>(out), produced)) break;
    }
    // Stored bytes still unread, or input still unconsumed after the stream end, mark the record
    // as carrying trailing data.
    if (status.Error.empty() && code == Z_STREAM_END && (left > 0 || stream.avail_in > 0)) {
        status.Error = "data after the end of the compressed stream";
        status.TrailingData = true;
    }
    inflateEnd(&stream);
    return status;
}

RecordBodyStatus CopyBody(InputFile& file, const RecordFrame& frame, const BodySink& sink, RecordBuffers& buffers) {
    const size_t pieceSize = PieceFor(frame.StoredSize);
    char* const piece = reinterpret_cast<char*>(buffers.In(pieceSize));
    int64_t left = frame.StoredSize;
    file.Seek(frame.DataOffset);
    // A record with StoredSize 0 sends nothing to the sink and returns a clean status.
    while (left > 0) {
        size_t got = file.Read(piece, static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(pieceSize))));
        if (got == 0) {
            RecordBodyStatus status;
            status.Error = "record cut short by the end of the file";
            return status;
        }
        left -= static_cast<int64_t>(got);
        if (!sink(piece, got)) break;
    }
    return RecordBodyStatus();
}

}  // namespace

RecordWalker::RecordWalker(InputFile& file, int64_t start, int64_t packageEnd)
    : file_(file), position_(start), end_(std::min(packageEnd, file.Size())) {}

bool RecordWalker::Next(RecordFrame& frame) {
    // At least kMinBytesForEntry bytes, one more than a trailer, must remain before end_ for
    // another record to be taken.
    if (position_ < 0 || end_ - position_ < kMinBytesForEntry) return false;
    uint32_t raw = 0;
    if (!file_.ReadU32At(position_, raw)) return false;
    // The length is read as signed, so raw 0xFFFFFFF0 becomes -16, meaning 16 raw bytes, and a
    // length of 0 is an uncompressed empty record.
    int64_t length = static_cast<int32_t>(raw);
    frame = RecordFrame{};
    frame.Offset = position_;
    frame.DataOffset = position_ + 4;
    frame.Compressed = length > 0;
    frame.StoredSize = length < 0 ? -length : length;
    // A frame whose bytes run past end_ is still returned, with Truncated set; ReadRecordBody then
    // refuses it.
    frame.Truncated = frame.DataOffset + frame.StoredSize > end_;
    // The position advances even past a truncated frame, so Position can end beyond the package
    // end.
    position_ = frame.DataOffset + frame.StoredSize;
    return true;
}

// Buffers only ever grow, so after one large record the large buffer stays for the rest.
unsigned char* RecordBuffers::Fit(std::unique_ptr<unsigned char[]>& buffer, size_t& have, size_t size) {
    // Not value-initialised: zeroing buffers costs as much as a fifth of the inflating when a
    // package holds many small files.
    if (have < size) {
        // Growing a buffer replaces it and drops its old contents.
        buffer = std::make_unique_for_overwrite<unsigned char[]>(size);
        have = size;
    }
    return buffer.get();
}

RecordBodyStatus ReadRecordBody(InputFile& file, const RecordFrame& frame, const BodySink& sink,
                                RecordBuffers* buffers) {
    if (frame.Truncated) {
        RecordBodyStatus status;
        status.Error = "record length runs past the end of the package";
        return status;
    }
    RecordBuffers own;
    // Without caller buffers, the call's own buffers are freed when it returns.
    RecordBuffers& use = buffers ? *buffers : own;
    return frame.Compressed ? InflateBody(file, frame, sink, use) : CopyBody(file, frame, sink, use);
}

bool RecordBodySplitter::Feed(const char* data, size_t size) {
    if (!headerComplete_) {
        // The header ends at the first zero byte; pieces without one are appended whole and the
        // wait goes on.
        const char* zero = static_cast<const char*>(std::memchr(data, 0, size));
        size_t headerPart = zero ? static_cast<size_t>(zero - data) : size;
        // The limit is checked before appending, so the header never exceeds kMaxNameHeader;
        // returning false stops the body reading.
        if (header_.size() + headerPart > kMaxNameHeader) {
            headerTooLong_ = true;
            return false;
        }
        header_.append(data, headerPart);
        if (!zero) return true;
        headerComplete_ = true;
        // The zero byte itself is dropped, and whatever follows it in this piece is passed on as
        // contents.
        data += headerPart + 1;
        size -= headerPart + 1;
    }
    // An empty remainder is not passed to the contents sink.
    return size == 0 || contents_(data, size);
}

RecordSummary SummariseRecord(InputFile& file, const RecordFrame& frame) {
    RecordSummary summary;
    RecordBodySplitter splitter([&summary](const char*, size_t size) {
        summary.ContentSize += size;
        return true;
    });
    summary.Error =
        ReadRecordBody(file, frame, [&splitter](const char* d, size_t n) { return splitter.Feed(d, n); }).Error;
    summary.NameHeader = splitter.NameHeader();
    // A read error takes precedence, then an over-long header, then a body that ended before any
    // zero byte, which includes an empty body.
    if (summary.Error.empty() && splitter.HeaderTooLong()) summary.Error = "name header without end";
    else if (summary.Error.empty() && !splitter.HeaderComplete()) summary.Error = "record body without name header";
    return summary;
}
