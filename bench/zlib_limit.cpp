// The yardstick of the extraction benchmark: the file records of a package inflated by a
// plain zlib loop and written to their files, with nothing else around it (no host, no name
// checks, no progress, no file times), the way a minimal unpacker would do it.
//   zlib_limit PACKAGE FOLDER
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/binary_file.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/tgfileinfo.h"

namespace {

// The size of the read and inflate buffers.
constexpr size_t kPiece = 256 * 1024;

// Splits the body into the name header and the contents, opening the file at the zero byte.
class BodyWriter {
public:
    // One writer per record. Bytes up to the first zero byte form the header; its first character
    // is the delimiter, and the name is the text up to the next delimiter, cut at the first '*'.
    // For example "|app.exe*x|" names "app.exe".
    explicit BodyWriter(const std::string& folder) : folder_(folder) {}
    ~BodyWriter() {
        if (fd_ >= 0) close(fd_);
    }
    bool Write(const unsigned char* data, size_t size) {
        if (!open_) {
            const void* zero = std::memchr(data, 0, size);
            size_t part = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - data) : size;
            header_.append(reinterpret_cast<const char*>(data), part);
            if (!zero) return true;
            open_ = true;
            // With a header of one character or none, no file is opened; fd_ stays -1 and the
            // contents are dropped.
            if (header_.size() > 1) {
                size_t end = header_.find(header_[0], 1);
                std::string name = header_.substr(1, end == std::string::npos ? std::string::npos : end - 1);
                name = name.substr(0, name.find('*'));
                // O_APPEND: several records of one name extend its file, and an existing file is
                // extended, not emptied.
                fd_ = open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
                if (fd_ < 0) return false;
            }
            // Steps past the header part and its zero byte to the contents.
            data += part + 1;
            size -= part + 1;
        }
        while (size > 0 && fd_ >= 0) {
            // write may take fewer bytes than asked, so the loop goes on with the rest.
            ssize_t n = write(fd_, data, size);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

private:
    std::string folder_, header_;
    bool open_ = false;
    int fd_ = -1;
};

// Reads StoredSize bytes from DataOffset a piece at a time, inflates each into out and hands it to
// the writer. True only when the stream reaches its end; stored bytes that run out first, a zlib
// error or a failed write give false.
bool Inflate(InputFile& file, const RecordFrame& frame, BodyWriter& writer, std::vector<unsigned char>& in,
             std::vector<unsigned char>& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    file.Seek(frame.DataOffset);
    int64_t left = frame.StoredSize;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            size_t got = left > 0 ? file.Read(in.data(), std::min<size_t>(in.size(), static_cast<size_t>(left))) : 0;
            // Nothing left to read before the stream's end: the loop stops with code short of
            // Z_STREAM_END, so the result is false.
            if (got == 0) break;
            left -= static_cast<int64_t>(got);
            stream.next_in = in.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END) break;
        if (!writer.Write(out.data(), out.size() - stream.avail_out)) break;
    }
    inflateEnd(&stream);
    return code == Z_STREAM_END;
}

// Stored records are copied as they are; a short read or a failed write gives false.
bool Copy(InputFile& file, const RecordFrame& frame, BodyWriter& writer, std::vector<unsigned char>& in) {
    file.Seek(frame.DataOffset);
    for (int64_t left = frame.StoredSize; left > 0;) {
        size_t got = file.Read(in.data(), std::min<size_t>(in.size(), static_cast<size_t>(left)));
        if (got == 0 || !writer.Write(in.data(), got)) return false;
        left -= static_cast<int64_t>(got);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zlib_limit PACKAGE FOLDER\n");
        return 2;
    }
    TGFileInfo info = TGFileInfo::Create(argv[1]);  // its PackageStart lies past the header blocks
    InputFile file(argv[1]);
    if (!info.HasSignature() || !file.IsOpen()) {
        std::fprintf(stderr, "zlib_limit: %s is no package\n", argv[1]);
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    std::vector<unsigned char> in(kPiece), out(kPiece);
    // Walks the records from the trailer's PackageStart to the package's end, one frame at a time.
    RecordWalker walker(file, info.Trailer().PackageStart, PackageEnd(file));
    RecordFrame frame;
    int records = 0;
    while (walker.Next(frame)) {
        // A fresh writer per record, so header parsing starts anew and the previous file is closed
        // at the end of each turn.
        BodyWriter writer(argv[2]);
        bool ok = frame.Compressed ? Inflate(file, frame, writer, in, out) : Copy(file, frame, writer, in);
        if (!ok) {
            // The first failed record stops the run with status 1; files from earlier records stay
            // written.
            std::fprintf(stderr, "zlib_limit: record at offset %lld failed\n", static_cast<long long>(frame.Offset));
            return 1;
        }
        ++records;
    }
    std::printf("%d file records written to %s\n", records, argv[2]);
    return 0;
}
