#include "package/extract_package.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/binary_file.h"
#include "foundation/path_utils.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/package_file.h"
#include "package/package_records.h"
#include "package/record_names.h"

namespace {

constexpr size_t kCopyPiece = 65536;
constexpr char kFirstVolumeSuffix[] = ".001";

// What this run has written under one name.
struct WrittenName {
    std::string Path;  // the spelling of the name's first record
    bool Failed = false;
};

// One call of ExtractPackage: what its records share.
struct Extraction {
    const ExtractRequest& Request;
    ExtractHost& Host;
    ExtractResult& Result;
    // Windows does not tell names apart by letter case, so neither does extraction anywhere:
    // records whose names differ only in case go to the file of the first spelling.
    std::unordered_map<std::string, WrittenName> Names;
    std::string RunFileKey;  // the key in Names of the run name's file
    RecordBuffers Buffers;
    int OwnFailureCount = 0;  // counts when the request names no count

    // Counts a failed write; true for the one failure that shows a box.
    bool CountFailure() {
        int& count = Request.FailureCount ? *Request.FailureCount : OwnFailureCount;
        return ++count == 1;
    }

    // How much of `size` more bytes may be written; marks the limit reached when not all.
    size_t Allowance(size_t size) {
        if (Request.MaxBytes <= 0) return size;
        int64_t left = std::max<int64_t>(Request.MaxBytes - Result.BytesWritten, 0);
        if (static_cast<uint64_t>(left) >= size) return size;
        Result.SizeLimitReached = true;
        return static_cast<size_t>(left);
    }
};

// One file record on its way to disk: the name header decides the path, the contents are
// written piece by piece, and the outcome is known only when the body has been read.
class RecordWriter {
public:
    explicit RecordWriter(Extraction& run) : run_(run), host_(run.Host), result_(run.Result) {}

    void Start(const std::string& header) {
        started_ = true;
        if (header.empty()) return;  // nothing is written for a body without a name
        const bool carriesRun = header.find('*') != std::string::npos;
        if (carriesRun) result_.RunName = header;
        std::string name = SUB::Item(header, 0, "");
        int64_t time = ParseInt64(SUB::Item(header, 1, ""), 0);
        fileTime_ = time > 0 && time <= 0xFFFFFFFFLL ? static_cast<uint32_t>(time) : 0;
        size_t star = name.find('*');
        if (star != std::string::npos) {
            result_.RunName = name;
            name = name.substr(0, star);
        }
        path_ = host_.JoinPath(run_.Request.TargetFolder, name);
        active_ = true;
        // A name that could reach outside the target folder, or a device, is refused like a
        // failed write.
        refusal_ = CheckRecordName(name);
        if (!refusal_.empty()) return Refuse(carriesRun);
        std::string key = UpperCaseAscii(name);
        auto [entry, first] = run_.Names.try_emplace(key);
        written_ = &entry->second;
        if (first) {
            written_->Path = path_;
            host_.Progress(ExtractProgressKind::kStep, 0, 0, 0);
        }
        path_ = written_->Path;
        if (carriesRun) run_.RunFileKey = key;
        // The first record of a name makes its file anew; later ones (a file cut across
        // records or volumes) add to it.
        file_ = host_.OpenOutput(path_, first ? WriteMode::kReplace : WriteMode::kAppend, refusal_);
        if (!file_ && !refusal_.empty()) return Refuse(carriesRun);
        if (!file_) Fail();
    }

    // False once the size limit is reached, which ends the reading of the body.
    bool Contents(const char* data, size_t size, const std::string& header) {
        if (!started_) Start(header);
        dataSize_ += size;
        if (!failed_ && file_) {
            size_t allowed = run_.Allowance(size);
            if (allowed && !file_->Write(data, allowed)) Fail();
            if (!failed_) result_.BytesWritten += static_cast<int64_t>(allowed);
            if (allowed < size) {
                cutByLimit_ = failed_ = true;
                return false;
            }
        }
        host_.PumpMessages();
        return true;  // a failed write still reads on, so the box can tell the record's size
    }

    void Finish(const std::string& header, bool headerComplete) {
        if (!started_ && headerComplete) Start(header);
        if (!active_) return;
        if (file_) {
            if (!failed_) file_->SetPackedTime(fileTime_);
            if (!file_->Close() && !failed_) Fail();
            file_.reset();
        }
        if (!failed_) {
            ++result_.FilesWritten;
            return;
        }
        ++result_.FilesFailed;
        if (written_) written_->Failed = true;
        if (cutByLimit_ || !run_.CountFailure()) return;
        host_.ShowError(path_ + "<P><P>Unable to save Extracted File!<P><P>" +
                        (refusal_.empty() ? errorText_ : refusal_) + "<P>" + "  Data Size: <T>" +
                        IntText(static_cast<int64_t>(dataSize_)) + " Bytes<P>" + "  File Size:  <T>" +
                        IntText(refusal_.empty() ? host_.FileSize(path_) : 0) + " Bytes<P>" +
                        "  Bytes Free: <T>" + FloatText(0, host_.DiskFreeBytes(path_)) + " Bytes");
    }

private:
    void Fail() {
        failed_ = true;
        errorText_ = host_.LastErrorText();  // before anything else can overwrite it
        file_.reset();
    }

    // A program whose file may not be written is never named for starting.
    void Refuse(bool carriesRun) {
        failed_ = true;
        if (!carriesRun) return;
        result_.RunName.clear();
        run_.RunFileKey.clear();
    }

    Extraction& run_;
    ExtractHost& host_;
    ExtractResult& result_;
    bool started_ = false;
    bool active_ = false;
    bool failed_ = false;
    bool cutByLimit_ = false;
    std::string path_;
    std::string refusal_;
    std::string errorText_;
    uint32_t fileTime_ = 0;
    uint64_t dataSize_ = 0;
    WrittenName* written_ = nullptr;
    std::unique_ptr<WriteTarget> file_;
};

void NoteDamage(ExtractResult& result, PackageDamage kind, const std::string& text) {
    result.Damage = kind;
    result.DamageText = text;
}

// False when the record was damaged: the result says how, and extraction stops.
bool ExtractFileRecord(InputFile& volume, const RecordFrame& frame, Extraction& run) {
    if (frame.Truncated) {
        NoteDamage(run.Result, PackageDamage::kStructure,
                   "a record at offset " + IntText(frame.Offset) + " runs past the end of its volume");
        return false;
    }
    RecordWriter writer(run);
    RecordBodySplitter splitter(
        [&](const char* data, size_t size) { return writer.Contents(data, size, splitter.NameHeader()); });
    RecordBodyStatus status =
        ReadRecordBody(volume, frame, [&splitter](const char* data, size_t size) { return splitter.Feed(data, size); },
                       &run.Buffers);
    if (splitter.HeaderTooLong()) run.Host.DebugLine("Record without a name header end skipped");
    writer.Finish(splitter.NameHeader(), splitter.HeaderComplete());
    // Bytes after the end of a complete stream are ignored: the record's file is whole.
    if (status.ZlibCode != 0)
        NoteDamage(run.Result, PackageDamage::kCompressedData, zError(status.ZlibCode));
    else if (!status.Error.empty() && !status.TrailingData)
        NoteDamage(run.Result, PackageDamage::kStructure, status.Error);
    return run.Result.Damage == PackageDamage::kNone;
}

// The update agent: this volume's executable image and header blocks, without end marker, so
// that the copy finds its trailer (marked as the agent's) at its physical end.
void WriteAgentCopy(InputFile& volume, const std::string& volumePath, uint32_t headerEnd, Extraction& run) {
    ExtractHost& host = run.Host;
    PackageTrailer trailer{};
    ReadTrailer(volume, trailer);
    const std::string name = FileNameOf(run.Request.AgentFileName);
    const std::string path = host.JoinPath(run.Request.TargetFolder, name);
    std::string refusal = CheckRecordName(name);
    std::unique_ptr<WriteTarget> out;
    const size_t size = headerEnd + kTrailerLength;
    // Header blocks cut off by the package's end would make a copy that is no program.
    if (refusal.empty() && headerEnd > PackageEnd(volume)) refusal = "the header blocks run past the end of the package";
    if (refusal.empty() && run.Allowance(size) == size) out = host.OpenOutput(path, WriteMode::kReplace, refusal);
    char* const piece = reinterpret_cast<char*>(run.Buffers.In(kCopyPiece));
    bool ok = out != nullptr;
    for (int64_t offset = 0; ok && offset < headerEnd;) {
        size_t want = static_cast<size_t>(std::min<int64_t>(headerEnd - offset, kCopyPiece));
        size_t got = volume.ReadAt(offset, piece, want);
        if (got == 0) break;
        for (int64_t at = kEndMarkerOffset + 4; at < kEndMarkerOffset + 8; ++at)
            if (at >= offset && at < offset + static_cast<int64_t>(got)) piece[at - offset] = 0;
        ok = out->Write(piece, got);
        offset += static_cast<int64_t>(got);
    }
    trailer.IsUpdateAgent = 1;
    trailer.TrailerLength = kTrailerLength;
    unsigned char bytes[kTrailerLength];
    trailer.Encode(bytes);
    ok = ok && out->Write(bytes, kTrailerLength);
    if (ok) out->CopyTimeFrom(volumePath);
    ok = ok && out->Close();
    if (!ok) {
        if (refusal.empty())
            refusal = run.Result.SizeLimitReached ? "the size limit would be passed" : host.LastErrorText();
        run.Result.AgentCopyError = path + ": " + refusal;
        host.DebugLine("Unable to write the update agent " + run.Result.AgentCopyError);
        return;
    }
    run.Result.BytesWritten += static_cast<int64_t>(size);
    host.TraceLine(" New AU-Agent: " + path);
}

bool TakesAgentCopy(const std::string& volumePath) {
    return EndsWithCI(".exe", volumePath) || EndsWithCI(".exe.001", volumePath);
}

// Asks for the next disk until its file is there or the user declines; false when declined.
bool RequestDisk(const ExtractRequest& request, ExtractHost& host, const std::string& volumePath, int volume) {
    host.EjectDisk(volumePath);
    bool accepted;
    do {
        accepted = host.AskForDisk(ReplaceAll(request.DiskPrompt, "<DISK_NUM>", IntText(volume)),
                                   request.DiskCaption, request.ButtonTexts, request.Charset);
        host.Wait(500);
    } while (accepted && !host.PathExists(volumePath));
    return accepted;
}

}  // namespace

void ExtractHost::TraceLine(const std::string& text) {
    DebugLine(text);
}

std::string VolumePath(const std::string& firstVolume, int volume) {
    std::string base = IsFirstVolumeName(firstVolume)
                           ? firstVolume.substr(0, firstVolume.size() - (sizeof kFirstVolumeSuffix - 1))
                           : firstVolume;
    return base + "." + IntZeroPad(volume, 3);
}

std::string RelaunchFirstVolume(const std::string& launcherPath) {
    return launcherPath + kFirstVolumeSuffix;
}

bool IsFirstVolumeName(const std::string& path) {
    return EndsWith(kFirstVolumeSuffix, path);
}

ExtractResult ExtractPackage(const ExtractRequest& request, ExtractHost& host) {
    const int64_t startTicks = host.Ticks();
    ExtractResult result;
    PackageTrailer trailer{};
    std::string volumePath = request.PackagePath;
    int volume = 1;
    bool carryOn = true;
    int64_t entry = 0;  // counted across volumes: header blocks exist only at the start
    Extraction run{request, host, result, {}, {}, {}};
    host.Progress(ExtractProgressKind::kSetUp, 0, 1, 0);

    while (!result.SizeLimitReached) {
        if (host.PathExists(volumePath)) {
            InputFile file(volumePath);
            trailer = PackageTrailer{};
            ReadTrailer(file, trailer);
            const bool isPackage = trailer.Signature == kPackageSignature;
            if (volume == 1) {
                host.DebugLine("FileInfo.FilesCount=" + IntText(trailer.FileCount));
                result.PackageFound = isPackage;
            }
            result.ChecksumOk = ChecksumPasses(PackageChecksum(file, trailer.TrailerLength), trailer.StoredChecksum);
            if (!result.ChecksumOk) break;
            int64_t end = PackageEnd(file);
            host.DebugLine("FileLen=" + IntText(end));
            if (!isPackage) {
                result.SkippedVolumes.push_back(volume);
            } else {
                if (trailer.PackageStart > end) {
                    NoteDamage(result, PackageDamage::kStructure,
                               "the package of volume " + IntText(volume) + " starts past the end of its file");
                    return result;
                }
                if (volume == 1) host.Progress(ExtractProgressKind::kSetUp, trailer.FileCount, 1, 0);
                if (!host.CreateFolderTree(request.TargetFolder))
                    host.ShowError(request.TargetFolder + "<P><P>Unable to create Directory!<P><P>" +
                                   host.LastErrorText());
                uint32_t headerEnd = 0;
                RecordWalker walker(file, trailer.PackageStart, end);
                RecordFrame frame;
                while (!result.SizeLimitReached) {
                    host.PumpMessages();
                    if (!walker.Next(frame)) break;
                    ++entry;
                    if (entry == trailer.HeaderBlockCount) headerEnd = static_cast<uint32_t>(walker.Position());
                    if (entry > trailer.HeaderBlockCount && !ExtractFileRecord(file, frame, run)) return result;
                }
                if (volume == 1 && !request.AgentFileName.empty() && TakesAgentCopy(volumePath) && headerEnd > 0 &&
                    !result.SizeLimitReached)
                    WriteAgentCopy(file, volumePath, headerEnd, run);
            }
        }
        if (result.SizeLimitReached || !trailer.HasOption(kOptContinuesOnNextVolume)) break;
        host.RegisterAutoPlayCancel();
        ++volume;
        volumePath = VolumePath(request.PackagePath, volume);
        if (request.ForcePrompt || !host.PathExists(volumePath))
            carryOn = RequestDisk(request, host, volumePath, volume);
        host.Progress(ExtractProgressKind::kStep, 0, 0, 0);
        if (!carryOn) break;
    }

    auto runFile = run.Names.find(run.RunFileKey);
    result.RunFileWritten = !result.RunName.empty() && runFile != run.Names.end() && !runFile->second.Failed;
    if (!carryOn) {
        result.RunName.clear();
        result.RunFileWritten = false;
        result.Declined = true;
    }
    host.DebugLine("UnCompressTime: " + IntText(host.Ticks() - startTicks) + " MS");
    host.DebugLine("");
    host.Wait(500);
    return result;
}

ExtractResult ExtractPackageOrDamage(const ExtractRequest& request, ExtractHost& host, std::string& damage) {
    ExtractResult result = ExtractPackage(request, host);
    damage = result.DamageText;
    if (result.Damage != PackageDamage::kNone) return ExtractResult();
    return result;
}
