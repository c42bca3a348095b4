#include "package/record_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/text_utils.h"
#include "package/package_writer.h"

namespace {

constexpr size_t kWritePiece = 65536;

// An upper bound on what deflate emits for n input bytes fed after a point where all earlier
// output has been flushed (or from the start), including the zlib header, the final block and
// the checksum that Z_FINISH adds. zlib's own bound is far tighter (about n/3000 + 13); the
// margin costs at most a few more flushes near the end of a budget.
uint64_t DeflateGrowthBound(uint64_t n) {
    return n + n / 8 + 64;
}

// The most input bytes whose bound fits in `room` output bytes.
uint64_t MaxInputFor(int64_t room) {
    if (room <= 0) return 0;
    uint64_t r = static_cast<uint64_t>(room);
    if (r < DeflateGrowthBound(0)) return 0;
    uint64_t n = (r - DeflateGrowthBound(0)) * 8 / 9 + 1;
    while (n > 0 && DeflateGrowthBound(n) > r) --n;
    return n;
}

std::string WriteStoredPiece(OutputFile& out, const std::string& header, ContentReader& contents, int64_t budget,
                             uint64_t& taken) {
    taken = std::min<uint64_t>(contents.Remaining(), static_cast<uint64_t>(budget) - header.size());
    out.WriteU32(static_cast<uint32_t>(-static_cast<int32_t>(header.size() + taken)));
    out.Write(header);
    std::vector<char> piece(kWritePiece);
    for (uint64_t left = taken; left > 0;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
        if (!contents.Read(piece.data(), n)) return contents.Error();
        if (!out.Write(piece.data(), n)) return "write failed";
        left -= n;
    }
    return std::string();
}

// A record assembled in memory, with what WriteDeflatedPiece asks of a file.
class MemoryOutput {
public:
    explicit MemoryOutput(std::string& bytes) : bytes_(bytes) {}
    bool Write(const void* data, size_t n) {
        bytes_.append(static_cast<const char*>(data), n);
        return true;
    }
    bool WriteU32(uint32_t value) {
        unsigned char bytes[4];
        PutU32(bytes, value);
        return Write(bytes, 4);
    }
    int64_t Position() const { return static_cast<int64_t>(bytes_.size()); }
    bool WriteAt(int64_t offset, const void* data, size_t n) {
        bytes_.replace(static_cast<size_t>(offset), n, static_cast<const char*>(data), n);
        return true;
    }

private:
    std::string& bytes_;
};

// Deflates the header and contents into one zlib stream. Output is not known exactly until it
// is flushed, so input is fed while the bound of everything since the last flush fits; when
// it no longer does, a sync flush makes the output so far exact and the rest of the budget is
// offered again. Each flush costs a few bytes and happens only near the end of the budget.
template <typename Output>
std::string WriteDeflatedPiece(Output& out, const std::string& header, ContentReader& contents, int level,
                               int64_t budget, uint64_t& taken) {
    taken = 0;
    z_stream stream{};
    if (deflateInit(&stream, level) != Z_OK) return "zlib cannot start deflating";
    std::vector<unsigned char> output(kWritePiece);
    int64_t emitted = 0;
    auto pump = [&](const char* data, size_t n, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(n);
        int code;
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            code = deflate(&stream, flush);
            if (code == Z_STREAM_ERROR) return std::string("zlib failed while deflating");
            size_t produced = output.size() - stream.avail_out;
            emitted += static_cast<int64_t>(produced);
            if (!out.Write(output.data(), produced)) return std::string("write failed");
        } while (stream.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
        return std::string();
    };

    int64_t lengthAt = out.Position();
    out.WriteU32(0);
    int64_t known = 0;       // output up to the last flush point, exact
    uint64_t sinceFlush = 0; // input fed after it
    std::string error = pump(header.data(), header.size(), Z_NO_FLUSH);
    sinceFlush = header.size();
    std::vector<char> input(kWritePiece);
    while (error.empty() && contents.Remaining() > 0) {
        uint64_t want = std::min<uint64_t>(contents.Remaining(), input.size());
        auto feedable = [&] {
            uint64_t room = MaxInputFor(budget - known);
            return std::min(want, room > sinceFlush ? room - sinceFlush : 0);
        };
        uint64_t n = feedable();
        if (n == 0 && sinceFlush > 0) {
            error = pump(nullptr, 0, Z_SYNC_FLUSH);
            known = emitted;
            sinceFlush = 0;
            n = feedable();
        }
        if (!error.empty() || n == 0) break;
        if (!contents.Read(input.data(), static_cast<size_t>(n))) {
            error = contents.Error();
            break;
        }
        error = pump(input.data(), static_cast<size_t>(n), Z_NO_FLUSH);
        sinceFlush += n;
        taken += n;
    }
    if (error.empty()) error = pump(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    if (!error.empty()) return error;
    if (emitted > budget) return "a compressed record outgrew its room (" + IntText(static_cast<int64_t>(emitted)) + " bytes)";
    unsigned char length[4];
    PutU32(length, static_cast<uint32_t>(emitted));
    return out.WriteAt(lengthAt, length, 4) ? std::string() : std::string("write failed");
}

}  // namespace

ContentReader::ContentReader(const PackageFileEntry& entry) : entry_(entry), file_(entry.SourcePath) {
    if (entry.SourcePath.empty()) {
        size_ = entry.Contents.size();
    } else if (!file_.IsOpen()) {
        error_ = "cannot open " + entry.SourcePath;
    } else {
        size_ = static_cast<uint64_t>(file_.Size());
    }
}

bool ContentReader::Read(char* buffer, size_t n) {
    if (!error_.empty() || n > Remaining()) return false;
    if (entry_.SourcePath.empty()) {
        std::memcpy(buffer, entry_.Contents.data() + position_, n);
    } else if (file_.Read(buffer, n) != n) {
        error_ = "the size of " + entry_.SourcePath + " changed while it was read";
        return false;
    }
    position_ += n;
    return true;
}

bool ContentReader::CheckEnded() {
    char extra;
    if (error_.empty() && !entry_.SourcePath.empty() && file_.Read(&extra, 1) != 0)
        error_ = "the size of " + entry_.SourcePath + " changed while it was read";
    return error_.empty();
}

std::string StoredNameHeader(const PackageFileEntry& entry, bool withRunMark, std::string& error) {
    PackageFileEntry named = entry;
    named.IsRunFile = entry.IsRunFile && withRunMark;
    std::string header = RecordNameHeader(named);
    if (header.find('\0') != std::string::npos) {
        error = "no list delimiter is free for the name of " + entry.Name;
        return std::string();
    }
    return header + '\0';
}

bool RecordPieceFits(size_t headerSize, uint64_t contentsLeft, int level, int64_t budget) {
    uint64_t body = headerSize + std::min<uint64_t>(contentsLeft, 1);
    budget = std::min(budget, kMaxRecordBytes);
    if (budget < 0) return false;
    return (level > 0 ? DeflateGrowthBound(body) : body) <= static_cast<uint64_t>(budget);
}

std::string WriteRecordPiece(OutputFile& out, const std::string& storedHeader, ContentReader& contents, int level,
                             int64_t budget, uint64_t& taken) {
    taken = 0;
    budget = std::min(budget, kMaxRecordBytes);
    if (!RecordPieceFits(storedHeader.size(), contents.Remaining(), level, budget))
        return "no room for a record";
    return level > 0 ? WriteDeflatedPiece(out, storedHeader, contents, level, budget, taken)
                     : WriteStoredPiece(out, storedHeader, contents, budget, taken);
}

std::string DeflatedRecord(const std::string& storedHeader, ContentReader& contents, int level, std::string& record) {
    record.clear();
    uint64_t taken = 0;
    if (level <= 0 || !RecordPieceFits(storedHeader.size(), contents.Remaining(), level, kMaxRecordBytes))
        return "no room for a record";
    MemoryOutput out(record);
    std::string error = WriteDeflatedPiece(out, storedHeader, contents, level, kMaxRecordBytes, taken);
    if (error.empty() && contents.Remaining() > 0) error = "too large for one record";
    return error;
}

std::string WriteFileRecord(OutputFile& out, const PackageFileEntry& entry, int level, uint64_t& size) {
    ContentReader contents(entry);
    if (!contents.Error().empty()) return contents.Error();
    std::string error;
    const std::string header = StoredNameHeader(entry, true, error);
    if (!error.empty()) return error;
    // Stored records have their size up front: refuse before writing gigabytes.
    if (level == 0 && header.size() + contents.Size() > static_cast<uint64_t>(kMaxRecordBytes))
        return entry.Name + " is too large for one record";
    uint64_t taken = 0;
    error = WriteRecordPiece(out, header, contents, level, kMaxRecordBytes, taken);
    if (!error.empty()) return error;
    if (contents.Remaining() > 0) return entry.Name + " is too large for one record";
    if (!contents.CheckEnded()) return contents.Error();
    size = contents.Size();
    return std::string();
}
