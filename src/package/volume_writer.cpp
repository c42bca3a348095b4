/*
 * Cuts a package into volume files no larger than a limit: each file is streamed into records, and
 * a new volume opens whenever the next piece will not fit. The writer keeps one path, one trailer
 * and one trailer offset per volume, in three lists that share an index. Each trailer is written
 * when its volume closes, before the record count and space table are known, and is rewritten in
 * place once all volumes are closed. Any error removes every volume made so far.
 */
#include "package/volume_writer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "foundation/binary_file.h"
#include "foundation/text_utils.h"
#include "package/extract_package.h"
#include "package/record_writer.h"

namespace {

// A later volume is no launcher: it keeps what the reader needs to count entries and to know
// the whole package, and none of the launcher's options.
PackageTrailer LaterVolumeTrailer(const PackageTrailer& first) {
    // Unset fields keep PackageTrailer's defaults; PatchTrailers later fills FileCount and
    // SpaceRequired, and CloseVolume adds ContinuesOnNextVolume.
    PackageTrailer trailer;
    trailer.FormatByte = first.FormatByte;
    trailer.HeaderBlockCount = first.HeaderBlockCount;  // entries are counted across volumes
    trailer.PackageStart = 0;
    trailer.Signature = first.Signature;
    trailer.TrailerLength = first.TrailerLength;
    return trailer;
}

class VolumeSetWriter {
public:
    VolumeSetWriter(const PackageLayout& layout, const std::string& firstVolume, int64_t volumeSize)
        : layout_(layout), firstVolume_(firstVolume), volumeSize_(volumeSize) {}

    // Meant for one call only: result_ and the per-volume lists are never reset.
    VolumeSetResult Write() {
        result_.Error = WriteAll();
        if (!result_.Error.empty()) RemoveVolumes();
        return result_;
    }

private:
    std::string WriteAll() {
        std::string error = CheckPackageLayout(layout_);
        if (!error.empty()) return error;
        // Volume 1 must hold the launcher, the header blocks and the trailer before any record. A
        // zero or negative size is refused before the unsigned cast, which would otherwise turn it
        // into a huge size.
        uint64_t headNeeds = PackageHeadSize(layout_) + kTrailerLength;
        if (volumeSize_ <= 0 || headNeeds > static_cast<uint64_t>(volumeSize_))
            return "the volume size " + IntText(volumeSize_) + " is too small: volume 1 needs " +
                   IntText(static_cast<int64_t>(headNeeds)) + " bytes for the launcher, the header blocks and the trailer";

        firstTrailer_ = PackageTrailerFor(layout_);
        // Only that bit is cleared; CloseVolume sets it again on every volume but the last.
        firstTrailer_.Options &= static_cast<uint8_t>(~kOptContinuesOnNextVolume);
        error = OpenVolume(firstTrailer_);
        if (error.empty()) error = WritePackageHead(*out_, layout_);
        std::vector<uint64_t> sizes;
        for (const PackageFileEntry& entry : layout_.Files) {
            if (!error.empty()) break;
            uint64_t size = 0;
            error = WriteFile(entry, size);
            sizes.push_back(size);
        }
        if (error.empty()) error = CloseVolume(false);
        if (!error.empty()) return error;
        // Runs only after every volume is closed, because the record count spans all of them.
        return PatchTrailers(sizes);
    }

    // The records of one file: as many pieces as the room left in the volumes asks for.
    std::string WriteFile(const PackageFileEntry& entry, uint64_t& size) {
        ContentReader contents(entry);
        if (!contents.Error().empty()) return contents.Error();
        size = contents.Size();
        // firstPiece tells StoredNameHeader which piece this is; it turns false after the first
        // record is written.
        bool firstPiece = true;
        do {
            std::string error;
            std::string header = StoredNameHeader(entry, firstPiece, error);
            if (!error.empty()) return error;
            // A piece that does not fit moves to a fresh volume; if even an empty volume cannot
            // take it, the build stops instead of opening volumes forever.
            if (!RecordPieceFits(header.size(), contents.Remaining(), layout_.CompressionLevel, RecordBudget())) {
                error = NextVolume();
                if (!error.empty()) return error;
                if (!RecordPieceFits(header.size(), contents.Remaining(), layout_.CompressionLevel, RecordBudget()))
                    return "the volume size " + IntText(volumeSize_) + " is too small for a record of " + entry.Name;
            }
            uint64_t taken = 0;
            uint64_t before = contents.Remaining();
            error = WriteRecordPiece(*out_, header, contents, layout_.CompressionLevel, RecordBudget(), taken);
            if (!error.empty()) return entry.Name + ": " + error;
            // A piece that took nothing would make the loop repeat forever.
            if (taken == 0 && before > 0) return entry.Name + ": a record took none of the contents";
            ++result_.RecordCount;
            firstPiece = false;
        } while (contents.Remaining() > 0);
        return contents.CheckEnded() ? std::string() : contents.Error();
    }

    // Stored bytes the next record may have in the open volume: its length and the trailer
    // still have to fit.
    int64_t RecordBudget() { return volumeSize_ - out_->Position() - kTrailerLength - 4; }

    std::string OpenVolume(const PackageTrailer& trailer) {
        // Numbers follow the volumes opened so far: with two paths recorded, the next file is
        // volume 3, named from the first volume's path.
        int number = static_cast<int>(result_.Paths.size()) + 1;
        std::string path = number == 1 ? firstVolume_ : VolumePath(firstVolume_, number);
        out_ = std::make_unique<OutputFile>(path);
        if (!out_->IsOpen()) return "cannot create " + path;
        // The path and trailer are recorded only after a successful open, so Paths and trailers_
        // stay in step.
        result_.Paths.push_back(path);
        trailers_.push_back(trailer);
        return std::string();
    }

    std::string NextVolume() {
        if (static_cast<int>(result_.Paths.size()) >= kMaxVolumes)
            return "the package needs more than " + IntText(kMaxVolumes) + " volumes of " + IntText(volumeSize_) + " bytes";
        std::string error = CloseVolume(true);
        return error.empty() ? OpenVolume(LaterVolumeTrailer(firstTrailer_)) : error;
    }

    std::string CloseVolume(bool continues) {
        PackageTrailer& trailer = trailers_.back();
        if (continues) trailer.Options |= kOptContinuesOnNextVolume;
        // PatchTrailers rewrites the trailer at this offset, so the offset is taken before
        // FinishPackageFile writes.
        trailerOffsets_.push_back(out_->Position());
        // Only volume 1 can carry the stub.
        bool hasStub = result_.Paths.size() == 1 && !layout_.Stub.empty();
        std::string error = FinishPackageFile(*out_, result_.Paths.back(), trailer, hasStub);
        // A failed close is an error too, unless an earlier error is already reported.
        if (!out_->Close() && error.empty()) error = "write failed: " + result_.Paths.back();
        return error;
    }

    // The record count and the space table are known only now; the trailers lie outside the
    // summed range, so the stored checksums stay right.
    std::string PatchTrailers(const std::vector<uint64_t>& sizes) {
        // One space table, computed from all files, goes into every volume's trailer.
        uint32_t space[kSpaceRequiredCount];
        ComputeSpaceRequired(layout_.Files, sizes, space);
        for (size_t i = 0; i < trailers_.size(); ++i) {
            PackageTrailer& trailer = trailers_[i];
            trailer.FileCount = result_.RecordCount;
            std::copy(std::begin(space), std::end(space), trailer.SpaceRequired);
            unsigned char bytes[kTrailerLength];
            trailer.Encode(bytes);
            if (!PatchFile(result_.Paths[i], trailerOffsets_[i], bytes, sizeof bytes))
                return "cannot complete the trailer of " + result_.Paths[i];
        }
        return std::string();
    }

    void RemoveVolumes() {
        // Releases the open volume first so that its file can be removed as well.
        out_.reset();
        for (const std::string& path : result_.Paths) std::remove(path.c_str());
        result_.Paths.clear();
    }

    const PackageLayout& layout_;
    const std::string firstVolume_;
    const int64_t volumeSize_;
    VolumeSetResult result_;
    PackageTrailer firstTrailer_;
    std::unique_ptr<OutputFile> out_;
    std::vector<PackageTrailer> trailers_;
    std::vector<int64_t> trailerOffsets_;
};

}  // namespace

VolumeSetResult WriteVolumeSet(const PackageLayout& layout, const std::string& firstVolume, int64_t volumeSize) {
    return VolumeSetWriter(layout, firstVolume, volumeSize).Write();
}
