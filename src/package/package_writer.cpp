#include "package/package_writer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/package_file.h"
#include "package/parallel_records.h"
#include "package/record_names.h"
#include "package/record_writer.h"

namespace {

std::string WriteHeaderBlock(OutputFile& out, const std::string& text) {
    if (text.size() > UINT32_MAX) return "header block too large";
    out.WriteU32(static_cast<uint32_t>(text.size()));
    return out.Write(text) ? std::string() : std::string("write failed");
}

std::string WriteAll(const PackageLayout& layout, OutputFile& out, const std::string& outputPath) {
    std::string error = WritePackageHead(out, layout);
    if (!error.empty()) return error;

    std::vector<uint64_t> sizes;
    if (layout.CompressionLevel > 0 && layout.Files.size() > 1) {
        error = WriteRecordsInParallel(layout, out, sizes);
        if (!error.empty()) return error;
    } else {
        for (const PackageFileEntry& entry : layout.Files) {
            uint64_t size = 0;
            error = WriteFileRecord(out, entry, layout.CompressionLevel, size);
            if (!error.empty()) return error;
            sizes.push_back(size);
        }
    }

    PackageTrailer trailer = PackageTrailerFor(layout);
    trailer.FileCount = static_cast<uint32_t>(layout.Files.size());
    ComputeSpaceRequired(layout.Files, sizes, trailer.SpaceRequired);
    return FinishPackageFile(out, outputPath, trailer, !layout.Stub.empty());
}

}  // namespace

std::string CheckPackageLayout(const PackageLayout& layout) {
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

uint64_t PackageHeadSize(const PackageLayout& layout) {
    uint64_t size = layout.Stub.size() + 4 + layout.LanguageTable.size() + 4 + layout.AgentRecord.size();
    if (layout.HasDownloadRecord) size += 4 + layout.DownloadRecord.size();
    return size;
}

std::string WritePackageHead(OutputFile& out, const PackageLayout& layout) {
    out.Write(layout.Stub);
    std::string error = WriteHeaderBlock(out, layout.LanguageTable);
    if (error.empty()) error = WriteHeaderBlock(out, layout.AgentRecord);
    if (error.empty() && layout.HasDownloadRecord) error = WriteHeaderBlock(out, layout.DownloadRecord);
    return error;
}

PackageTrailer PackageTrailerFor(const PackageLayout& layout) {
    PackageTrailer trailer;
    trailer.FormatByte = 1;
    trailer.HeaderBlockCount = layout.HasDownloadRecord ? 3 : 2;
    trailer.PackageStart = static_cast<uint32_t>(layout.Stub.size());
    trailer.Signature = kPackageSignature;
    trailer.Options = layout.Options;
    trailer.DownloadPackage = layout.DownloadPackage;
    trailer.AskBeforeDownload = layout.AskBeforeDownload;
    trailer.WriteAgentCopy = layout.WriteAgentCopy;
    trailer.IsUpdateAgent = layout.IsUpdateAgent;
    trailer.TrailerLength = kTrailerLength;
    return trailer;
}

std::string FinishPackageFile(OutputFile& out, const std::string& path, PackageTrailer& trailer, bool hasStub) {
    unsigned char bytes[kTrailerLength];
    trailer.Encode(bytes);
    int64_t trailerAt = out.Position();
    out.Write(bytes, sizeof bytes);
    int64_t end = out.Position();

    if (hasStub) {
        if (end > static_cast<int64_t>(UINT32_MAX)) return "the package is too large for the end marker";
        unsigned char marker[8] = {};
        PutU32(marker + 4, static_cast<uint32_t>(end));
        out.WriteAt(kEndMarkerOffset, marker, sizeof marker);
    }
    if (!out.Flush()) return "write failed";
    // The trailer lies outside the summed range, so storing the sum does not change it.
    trailer.StoredChecksum = PackageChecksum(path, kTrailerLength);
    unsigned char checksum[4];
    PutU32(checksum, trailer.StoredChecksum);
    if (!out.WriteAt(trailerAt + trailer_offset::StoredChecksum, checksum, 4)) return "write failed";
    return std::string();
}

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
    std::string error = CheckPackageLayout(layout);
    if (!error.empty()) return error;
    OutputFile out(outputPath);
    if (!out.IsOpen()) return "cannot create " + outputPath;
    error = WriteAll(layout, out, outputPath);
    if (!out.Close() && error.empty()) error = "write failed";
    if (!error.empty()) std::remove(outputPath.c_str());
    return error;
}
