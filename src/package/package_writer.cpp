#include "package/package_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/package_file.h"
#include "package/record_names.h"

namespace {

constexpr size_t kPiece = 65536;
constexpr int64_t kMaxRecordBytes = INT32_MAX;

// Streams one file's contents to `consume` in pieces; returns an error text.
template <typename Consume>
std::string StreamContents(const PackageFileEntry& entry, uint64_t expected, Consume consume) {
    if (entry.SourcePath.empty()) return consume(entry.Contents.data(), entry.Contents.size());
    InputFile in(entry.SourcePath);
    if (!in.IsOpen()) return "cannot open " + entry.SourcePath;
    std::vector<char> piece(kPiece);
    uint64_t total = 0;
    while (size_t got = in.Read(piece.data(), piece.size())) {
        total += got;
        if (total > expected) break;
        std::string error = consume(piece.data(), got);
        if (!error.empty()) return error;
    }
    if (total != expected) return "the size of " + entry.SourcePath + " changed while it was read";
    return std::string();
}

uint64_t ContentSize(const PackageFileEntry& entry, std::string& error) {
    if (entry.SourcePath.empty()) return entry.Contents.size();
    InputFile in(entry.SourcePath);
    if (!in.IsOpen()) error = "cannot open " + entry.SourcePath;
    return static_cast<uint64_t>(in.Size());
}

std::string WriteStoredRecord(OutputFile& out, const PackageFileEntry& entry, const std::string& header,
                              uint64_t size) {
    uint64_t total = header.size() + size;
    if (total > static_cast<uint64_t>(kMaxRecordBytes)) return entry.Name + " is too large for one record";
    out.WriteU32(static_cast<uint32_t>(-static_cast<int32_t>(total)));
    out.Write(header);
    return StreamContents(entry, size, [&out](const char* data, size_t n) {
        return out.Write(data, n) ? std::string() : std::string("write failed");
    });
}

std::string WriteCompressedRecord(OutputFile& out, const PackageFileEntry& entry, const std::string& header,
                                  uint64_t size, int level) {
    z_stream stream{};
    if (deflateInit(&stream, level) != Z_OK) return "zlib cannot start deflating";
    std::vector<unsigned char> piece(kPiece);
    std::string error;
    auto pump = [&](const char* data, size_t n, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(n);
        int code;
        do {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            code = deflate(&stream, flush);
            if (code == Z_STREAM_ERROR) return std::string("zlib failed while deflating");
            if (!out.Write(piece.data(), piece.size() - stream.avail_out)) return std::string("write failed");
        } while (stream.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
        return std::string();
    };
    int64_t lengthAt = out.Position();
    out.WriteU32(0);
    error = pump(header.data(), header.size(), Z_NO_FLUSH);
    if (error.empty())
        error = StreamContents(entry, size, [&](const char* data, size_t n) {
            // deflate takes at most 4 GiB per call; pieces are far smaller.
            return pump(data, n, Z_NO_FLUSH);
        });
    if (error.empty()) error = pump(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    if (!error.empty()) return error;
    int64_t stored = out.Position() - lengthAt - 4;
    if (stored > kMaxRecordBytes) return entry.Name + " is too large for one record";
    unsigned char length[4];
    PutU32(length, static_cast<uint32_t>(stored));
    return out.WriteAt(lengthAt, length, 4) ? std::string() : std::string("write failed");
}

std::string CheckLayout(const PackageLayout& layout) {
    if (!layout.Stub.empty()) {
        if (!IsPeImageBytes(layout.Stub))
            return "the stub is not a launcher image (no \"PE\" at offset 256)";
        for (int64_t i = kEndMarkerOffset; i < kEndMarkerOffset + 8; ++i)
            if (layout.Stub[i] != 0) return "the stub already carries a package (its end marker is set)";
    }
    if (layout.CompressionLevel < 0 || layout.CompressionLevel > 9) return "compression level must be 0 to 9";
    int runFiles = 0;
    for (const PackageFileEntry& entry : layout.Files) {
        std::string problem = CheckRecordName(entry.Name);
        if (!problem.empty()) return problem;
        if (entry.IsRunFile && ++runFiles > 1) return "only one file can be the program to start";
        if (entry.RunArguments.find('\0') != std::string::npos) return "the extra command-line text holds a zero byte";
    }
    return std::string();
}

std::string WriteHeaderBlock(OutputFile& out, const std::string& text) {
    if (text.size() > UINT32_MAX) return "header block too large";
    out.WriteU32(static_cast<uint32_t>(text.size()));
    return out.Write(text) ? std::string() : std::string("write failed");
}

std::string WriteAll(const PackageLayout& layout, OutputFile& out, const std::string& outputPath) {
    out.Write(layout.Stub);
    std::string error = WriteHeaderBlock(out, layout.LanguageTable);
    if (error.empty()) error = WriteHeaderBlock(out, layout.AgentRecord);
    if (error.empty() && layout.HasDownloadRecord) error = WriteHeaderBlock(out, layout.DownloadRecord);
    if (!error.empty()) return error;

    std::vector<uint64_t> sizes;
    for (const PackageFileEntry& entry : layout.Files) {
        uint64_t size = ContentSize(entry, error);
        if (!error.empty()) return error;
        std::string header = RecordNameHeader(entry);
        if (header.find('\0') != std::string::npos) return "no list delimiter is free for the name of " + entry.Name;
        header += '\0';
        error = layout.CompressionLevel > 0 ? WriteCompressedRecord(out, entry, header, size, layout.CompressionLevel)
                                            : WriteStoredRecord(out, entry, header, size);
        if (!error.empty()) return error;
        sizes.push_back(size);
    }

    PackageTrailer trailer;
    trailer.FormatByte = 1;
    trailer.HeaderBlockCount = layout.HasDownloadRecord ? 3 : 2;
    trailer.PackageStart = static_cast<uint32_t>(layout.Stub.size());
    trailer.FileCount = static_cast<uint32_t>(layout.Files.size());
    trailer.Signature = kPackageSignature;
    ComputeSpaceRequired(layout.Files, sizes, trailer.SpaceRequired);
    trailer.Options = layout.Options;
    trailer.DownloadPackage = layout.DownloadPackage;
    trailer.AskBeforeDownload = layout.AskBeforeDownload;
    trailer.WriteAgentCopy = layout.WriteAgentCopy;
    trailer.IsUpdateAgent = layout.IsUpdateAgent;
    trailer.TrailerLength = kTrailerLength;
    unsigned char bytes[kTrailerLength];
    trailer.Encode(bytes);
    int64_t trailerAt = out.Position();
    out.Write(bytes, sizeof bytes);
    int64_t end = out.Position();

    if (!layout.Stub.empty()) {
        if (end > static_cast<int64_t>(UINT32_MAX)) return "the package is too large for the end marker";
        unsigned char marker[8] = {};
        PutU32(marker + 4, static_cast<uint32_t>(end));
        out.WriteAt(kEndMarkerOffset, marker, sizeof marker);
    }
    if (!out.Flush()) return "write failed";
    // The trailer lies outside the summed range, so storing the sum does not change it.
    unsigned char checksum[4];
    PutU32(checksum, PackageChecksum(outputPath, kTrailerLength));
    if (!out.WriteAt(trailerAt + trailer_offset::StoredChecksum, checksum, 4)) return "write failed";
    return std::string();
}

}  // namespace

std::string RecordNameHeader(const PackageFileEntry& entry) {
    std::string field0 = entry.Name;
    if (entry.IsRunFile) field0 += "*" + entry.RunArguments;
    std::string assembled;
    assembled += '\0';
    assembled += field0;
    assembled += '\0';
    assembled += IntText(entry.FileTime);
    assembled += '\0';
    return SUB::FinishList(assembled);
}

void ComputeSpaceRequired(const std::vector<PackageFileEntry>& files, const std::vector<uint64_t>& sizes,
                          uint32_t (&table)[kSpaceRequiredCount]) {
    std::map<std::string, uint64_t> fileSizes;  // same-name records end up in one file
    for (size_t i = 0; i < files.size() && i < sizes.size(); ++i)
        fileSizes[UpperCaseAscii(Trim(files[i].Name))] += sizes[i];
    for (int index = 0; index < kSpaceRequiredCount; ++index) {
        uint64_t cluster = ClusterSizeOfSpaceIndex(index), total = 0;
        for (const auto& [name, size] : fileSizes) total += (size + cluster - 1) / cluster * cluster;
        table[index] = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    }
}

std::string WritePackage(const PackageLayout& layout, const std::string& outputPath) {
    std::string error = CheckLayout(layout);
    if (!error.empty()) return error;
    OutputFile out(outputPath);
    if (!out.IsOpen()) return "cannot create " + outputPath;
    error = WriteAll(layout, out, outputPath);
    if (!out.Close() && error.empty()) error = "write failed";
    if (!error.empty()) std::remove(outputPath.c_str());
    return error;
}
