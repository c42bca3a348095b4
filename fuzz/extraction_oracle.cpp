#include "extraction_oracle.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "package/record_names.h"

namespace {

constexpr uint32_t kSignature = 0x4A3B2C1D;
constexpr uint32_t kNotCompared = 1234;
constexpr int64_t kTrailerSize = 74;
constexpr int64_t kMinEntryRoom = kTrailerSize + 1;  // fewer bytes before the end hold no entry
constexpr uint8_t kContinues = 0x02;
constexpr size_t kPiece = 65536;        // the core's reading and inflating unit
constexpr size_t kMaxNameHeader = 65536;
constexpr size_t kMaxNameBytes = 255;   // longer names cannot be made on disk

static_assert(std::endian::native == std::endian::little);
uint32_t U32(const std::string& b, int64_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

bool IsPe(const std::string& b) {
    return b.size() >= 258 && b[0] == 'M' && b[1] == 'Z' && b[256] == 'P' && b[257] == 'E';
}

// The end marker of an executable's DOS stub: high half at 248, low half at 252.
uint64_t EndMarker(const std::string& b) {
    if (b.size() < 256) return 0;
    return static_cast<uint64_t>(U32(b, 248)) << 32 | U32(b, 252);
}

int64_t PackageEnd(const std::string& b) {
    if (IsPe(b) && EndMarker(b) > 0) return static_cast<int64_t>(std::min<uint64_t>(EndMarker(b), INT64_MAX));
    return static_cast<int64_t>(b.size());
}

// The trailer as the launcher finds it: its length in the last four bytes before the end (the
// end marker, else the file's end); a length shorter than the trailer fills only the leading
// fields; one that reaches before the file, or an end beyond it, reads as nothing.
struct Trailer {
    unsigned char Bytes[kTrailerSize] = {};
    uint32_t Length = 0;  // as used: at most kTrailerSize

    uint8_t HeaderBlocks() const { return Bytes[1] ? Bytes[1] : 2; }
    uint32_t Field(int at) const {
        return Bytes[at] | Bytes[at + 1] << 8 | Bytes[at + 2] << 16 | static_cast<uint32_t>(Bytes[at + 3]) << 24;
    }
    uint32_t PackageStart() const { return Field(4); }
    uint32_t Signature() const { return Field(12); }
    uint32_t StoredChecksum() const { return Field(16); }
    bool Continues() const { return (Bytes[65] & kContinues) != 0; }
};

Trailer ReadTrailer(const std::string& b) {
    Trailer t;
    const int64_t size = static_cast<int64_t>(b.size());
    int64_t end = size;
    if (IsPe(b) && EndMarker(b) > 0) end = EndMarker(b) > static_cast<uint64_t>(size) ? -1 : static_cast<int64_t>(EndMarker(b));
    uint32_t length = end >= 4 ? U32(b, end - 4) : 0;
    t.Length = std::min<uint32_t>(length, kTrailerSize);
    const int64_t at = end - static_cast<int64_t>(length);
    if (t.Length > 4 && end >= 0 && at >= 0 && at + t.Length - 4 <= size)
        std::memcpy(t.Bytes, b.data() + at, t.Length - 4);
    return t;
}

std::string Upper(std::string_view view) {
    std::string text(view);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && Upper(text.substr(text.size() - tail.size())) == Upper(tail);
}

// Field 0 of a name header. A header is a self-delimited list: its first character is the
// delimiter and must also be its last; anything else has no fields.
std::string_view FirstField(std::string_view header) {
    if (header.size() < 2 || header.front() != header.back()) return {};
    return header.substr(1, header.find(header[0], 1) - 1);
}

// Hands a record's body on in the pieces the core reads it in: stored bodies in 64 KiB slices,
// compressed ones as inflate fills a 64 KiB buffer from 64 KiB of input at a time, where a call
// that fails hands on nothing. Bytes after the end of a complete stream are ignored. Damage is
// what stops the reading before `sink` does.
template <class Sink>
Damage ReadBody(const char* stored, size_t size, bool compressed, Sink&& sink) {
    if (!compressed) {
        for (size_t at = 0; at < size; at += kPiece)
            if (!sink(stored + at, std::min(kPiece, size - at))) break;
        return Damage::kNone;
    }
    // One stream for every record, reset rather than set up anew.
    static z_stream stream{};
    static const bool ready = inflateInit(&stream) == Z_OK;
    if (!ready || inflateReset(&stream) != Z_OK) return Damage::kZlib;
    stream.avail_in = 0;  // what a failed record left unread is not this record's
    static char out[kPiece];
    size_t left = size;
    Damage damage = Damage::kNone;
    for (int code = Z_OK; code != Z_STREAM_END;) {
        if (stream.avail_in == 0) {
            if (left == 0) {  // the stored bytes end before the stream does
                damage = Damage::kZlib;
                break;
            }
            const size_t take = std::min(left, kPiece);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored + (size - left)));
            stream.avail_in = static_cast<uInt>(take);
            left -= take;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = static_cast<uInt>(kPiece);
        code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END) {
            damage = Damage::kZlib;
            break;
        }
        const size_t produced = kPiece - stream.avail_out;
        if (produced && !sink(out, produced)) break;
    }
    return damage;
}

class Prediction {
public:
    Prediction(const OracleRequest& request, OracleOutcome& out) : request_(request), out_(out) {
        if (request.Target) out_.Target = *request.Target;
    }

    void Run() {
        Trailer trailer;
        bool carryOn = true;
        for (size_t volume = 1; !out_.SizeLimitReached;) {
            if (volume <= request_.Volumes.size() && !Volume(static_cast<int>(volume), trailer)) return;
            if (stop_) break;
            if (out_.SizeLimitReached || !trailer.Continues()) break;
            ++volume;
            const bool exists = volume <= request_.Volumes.size();
            if (request_.ForcePrompt || !exists) carryOn = AskForDisk(exists);
            if (!carryOn) break;
        }
        out_.RunFileWritten = !out_.RunName.empty() && names_.count(runKey_) && !names_[runKey_].Failed;
        if (!carryOn) {
            out_.RunName.clear();
            out_.RunFileWritten = false;
            out_.Declined = true;
        }
    }

private:
    struct Name {
        std::string Spelling;  // of its first record
        bool Failed = false;
    };
    struct Record {
        bool Started = false, Active = false, Failed = false;
        Name* Written = nullptr;      // in names_; none when the name was refused
        TargetEntry* File = nullptr;  // the open file in the target
    };

    // The user inserts a disk once and then gives up; a disk that is not there is asked again.
    bool AskForDisk(bool exists) {
        if (saidYes_) return false;
        saidYes_ = true;
        return exists;
    }

    // False when damage ends the run.
    bool Volume(int number, Trailer& trailer) {
        const std::string& b = request_.Volumes[static_cast<size_t>(number) - 1];
        trailer = ReadTrailer(b);
        const bool isPackage = trailer.Signature() == kSignature;
        if (number == 1) out_.PackageFound = isPackage;
        const uint32_t computed = VolumeChecksum(b, trailer.Length), stored = trailer.StoredChecksum();
        out_.ChecksumOk = computed == stored || computed == kNotCompared || stored == kNotCompared;
        if (!out_.ChecksumOk) {
            stop_ = true;
            return true;
        }
        const int64_t end = PackageEnd(b);
        if (!isPackage) {
            out_.SkippedVolumes.push_back(number);
            return true;
        }
        if (trailer.PackageStart() > end) return Damaged(Damage::kFraming);

        const int64_t limit = std::min<int64_t>(end, static_cast<int64_t>(b.size()));
        int64_t at = trailer.PackageStart();
        int64_t headerEnd = 0;
        while (!out_.SizeLimitReached && limit - at >= kMinEntryRoom) {
            const int64_t length = static_cast<int32_t>(U32(b, at));
            const int64_t stored = length < 0 ? -length : length, data = at + 4;
            at = data + stored;
            ++entry_;
            if (entry_ == trailer.HeaderBlocks()) headerEnd = static_cast<uint32_t>(at);
            if (entry_ <= trailer.HeaderBlocks()) continue;  // header blocks are not files
            if (data + stored > limit) return Damaged(Damage::kFraming);
            const Damage damage = FileRecord(b.data() + data, static_cast<size_t>(stored), length > 0);
            if (damage != Damage::kNone) return Damaged(damage);
        }
        if (number == 1 && !request_.AgentFileName.empty() && headerEnd > 0 && !out_.SizeLimitReached &&
            (EndsWithNoCase(request_.FirstVolumeName, ".exe") || EndsWithNoCase(request_.FirstVolumeName, ".exe.001")))
            AgentCopy(b, headerEnd, trailer);
        return true;
    }

    bool Damaged(Damage damage) {
        out_.Seen = damage;
        return false;
    }

    Damage FileRecord(const char* stored, size_t size, bool compressed) {
        std::string& header = header_;
        header.clear();
        bool headerDone = false;
        Record record;
        Damage damage = ReadBody(stored, size, compressed, [&](const char* data, size_t n) {
            if (!headerDone) {
                const char* zero = static_cast<const char*>(std::memchr(data, 0, n));
                const size_t part = zero ? static_cast<size_t>(zero - data) : n;
                if (header.size() + part > kMaxNameHeader) return false;  // no end: skipped, not damage
                header.append(data, part);
                if (!zero) return true;
                headerDone = true;
                data += part + 1;
                n -= part + 1;
            }
            return n == 0 || Contents(record, header, data, n);
        });
        if (!record.Started && headerDone) Start(record, header);
        if (record.Active) {
            if (!record.Failed) {
                ++out_.FilesWritten;
            } else {
                ++out_.FilesFailed;
                if (record.Written) record.Written->Failed = true;
            }
        }
        return damage;
    }

    void Start(Record& record, const std::string& header) {
        record.Started = true;
        if (header.empty()) return;  // a body without a name writes nothing
        const bool carriesRun = header.find('*') != std::string::npos;
        if (carriesRun) out_.RunName = header;
        std::string_view field = FirstField(header);
        if (const size_t star = field.find('*'); star != std::string_view::npos) {
            out_.RunName = field;
            field = field.substr(0, star);
        }
        record.Active = true;
        const std::string name(field);
        const bool accepted = CheckRecordName(name).empty();
        if (accepted != IsPlainWindowsName(name) && out_.NameRuleDisagreement.empty())
            out_.NameRuleDisagreement = name;  // an empty name is refused by both
        if (!accepted) return Refused(record, carriesRun);
        std::string key = Upper(name);
        auto [entry, first] = names_.try_emplace(key);
        if (first) entry->second.Spelling = name;
        record.Written = &entry->second;
        if (carriesRun) runKey_ = std::move(key);
        switch (Open(entry->second.Spelling, first, record.File)) {
        case Opened::kRefused:
            return Refused(record, carriesRun);
        case Opened::kFailed:
            record.Failed = true;
            return;
        case Opened::kOk:
            break;
        }
    }

    // A program whose file may not be written is never named for starting.
    void Refused(Record& record, bool carriesRun) {
        record.Failed = true;
        if (!carriesRun) return;
        out_.RunName.clear();
        runKey_.clear();
    }

    bool Contents(Record& record, const std::string& header, const char* data, size_t n) {
        if (!record.Started) Start(record, header);
        if (record.Failed || !record.File) return true;
        const size_t allowed = Allowance(n);
        if (allowed && !Write(*record.File, data, allowed)) {
            record.Failed = true;
            record.File = nullptr;
        }
        if (!record.Failed) out_.BytesWritten += static_cast<int64_t>(allowed);
        if (allowed < n) {
            record.Failed = true;
            return false;
        }
        return true;
    }

    // How much of `n` more bytes fits under MaxBytes; the limit is reached when not all does.
    size_t Allowance(size_t n) {
        if (request_.MaxBytes <= 0) return n;
        const int64_t left = std::max<int64_t>(request_.MaxBytes - out_.BytesWritten, 0);
        if (left >= static_cast<int64_t>(n)) return n;
        out_.SizeLimitReached = true;
        return static_cast<size_t>(left);
    }

    // The update agent: the volume's bytes up to the end of its header blocks (the low half of
    // the end marker cleared), then its trailer marked as the agent's.
    void AgentCopy(const std::string& b, int64_t headerEnd, const Trailer& trailer) {
        out_.AgentTried = true;
        const std::string& path = request_.AgentFileName;
        const std::string name = path.substr(path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1);
        const size_t size = static_cast<size_t>(headerEnd) + kTrailerSize;
        const bool accepted = CheckRecordName(name).empty();
        if (accepted != IsPlainWindowsName(name) && out_.NameRuleDisagreement.empty())
            out_.NameRuleDisagreement = name;  // an empty name is refused by both
        // Header blocks cut off by the package's end would make a copy that is no program.
        if (!accepted || headerEnd > PackageEnd(b)) return;
        TargetEntry* file = nullptr;
        if (Allowance(size) != size || Open(name, true, file) != Opened::kOk) return;
        std::string copy = b.substr(0, static_cast<size_t>(std::min<int64_t>(headerEnd, static_cast<int64_t>(b.size()))));
        for (size_t i = 252; i < 256 && i < copy.size(); ++i) copy[i] = 0;
        unsigned char marked[kTrailerSize];
        std::memcpy(marked, trailer.Bytes, sizeof marked);
        marked[1] = trailer.HeaderBlocks();
        marked[69] = 1;
        const uint32_t length = kTrailerSize;
        for (int i = 0; i < 4; ++i) marked[70 + i] = static_cast<unsigned char>(length >> (8 * i));
        // Written as the core writes it: 64 KiB pieces, then the trailer; a failed write ends it.
        for (size_t at = 0; at < copy.size(); at += kPiece)
            if (!Write(*file, copy.data() + at, std::min(kPiece, copy.size() - at))) return;
        if (!Write(*file, reinterpret_cast<const char*>(marked), sizeof marked)) return;
        out_.AgentCopied = true;
        out_.BytesWritten += static_cast<int64_t>(copy.size() + kTrailerSize);
    }

    enum class Opened { kOk, kRefused, kFailed };

    // The target folder's rules: links and anything but plain files are never opened; the
    // first write of a name makes a new file (a second name of a file elsewhere is cut off),
    // later ones extend it, and only it: a missing file is not made again.
    Opened Open(const std::string& name, bool replace, TargetEntry*& file) {
        file = nullptr;
        if (name.size() > kMaxNameBytes) return Opened::kFailed;
        auto it = out_.Target.find(name);
        if (it == out_.Target.end()) {
            if (!replace) return Opened::kFailed;
            it = out_.Target.try_emplace(name).first;
        } else if (it->second.Type != TargetEntry::kFile) {
            return Opened::kRefused;
        } else if (replace) {
            it->second = TargetEntry{};
        }
        file = &it->second;
        return Opened::kOk;
    }

    bool Write(TargetEntry& file, const char* data, size_t n) {
        if (request_.DiskRoom > 0 && used_ + static_cast<int64_t>(n) > request_.DiskRoom) return false;
        used_ += static_cast<int64_t>(n);
        file.Bytes.append(data, n);
        return true;
    }

    const OracleRequest& request_;
    OracleOutcome& out_;
    std::map<std::string, Name> names_;  // by name in upper case: Windows folds letter case
    std::string header_;                 // of the record being read
    std::string runKey_;
    int64_t entry_ = 0;                  // counted across volumes
    int64_t used_ = 0;
    bool saidYes_ = false;
    bool stop_ = false;
};

}  // namespace

OracleOutcome PredictExtraction(const OracleRequest& request) {
    OracleOutcome out;
    Prediction(request, out).Run();
    return out;
}

// Sums 32-bit words in 4096-byte blocks from the start (from 512 when an executable's end
// marker is set, which also gives the summed size): word j of the remaining range counts while
// remaining - 4j > 4, and every block after which more than four bytes remain adds 1234. Blocks
// are read on while they come back full, so a range ending on a block boundary ends with an
// empty block.
uint32_t VolumeChecksum(const std::string& b, uint32_t trailerLength) {
    const int64_t fileSize = static_cast<int64_t>(b.size());
    const uint32_t marker = IsPe(b) && b.size() >= 256 ? U32(b, 252) : 0;
    int64_t remaining = (marker ? marker : fileSize) - static_cast<int64_t>(trailerLength);
    int64_t at = 0;
    if (marker) {
        remaining -= 512;
        at = 512;
    }
    uint32_t sum = 0;
    for (;;) {
        const int64_t block = at < fileSize ? std::min<int64_t>(4096, fileSize - at) : 0;
        const int64_t words = block / 4;
        const int64_t counted = remaining > 4 ? std::min((remaining - 5) / 4, words) : 0;
        for (int64_t j = 0; j < counted; ++j) sum += U32(b, at + 4 * j);
        remaining -= 4 * words;
        if (remaining > 4) sum += kNotCompared;
        at += block;
        if (block < 4096) return sum;
    }
}

void StoreOwnChecksum(std::string& b) {
    const int64_t end = PackageEnd(b);
    if (end > static_cast<int64_t>(b.size()) || end < 4) return;
    const uint32_t length = U32(b, end - 4);
    const int64_t at = end - static_cast<int64_t>(length) + 16;
    if (length < 24 || at < 16) return;
    const uint32_t sum = VolumeChecksum(b, ReadTrailer(b).Length);
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(at) + i] = static_cast<char>(sum >> (8 * i));
}

bool IsPlainWindowsName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("\\/:*?\"<>|", c)) return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    // Devices: the part before the first dot, blanks at its end dropped, in any letter case.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    char upper[8];
    if (stem.size() > sizeof upper) return true;  // longer than any device name
    for (size_t i = 0; i < stem.size(); ++i)
        upper[i] = stem[i] >= 'a' && stem[i] <= 'z' ? static_cast<char>(stem[i] - 'a' + 'A') : stem[i];
    const std::string_view device(upper, stem.size());
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (device == reserved) return false;
    if (device.size() < 4 || (device.substr(0, 3) != "COM" && device.substr(0, 3) != "LPT")) return true;
    const std::string_view number = device.substr(3);
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return false;
    // Superscript one to three: single bytes in the Windows code page, two in UTF-8.
    for (const char* digit : {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
        if (number == digit) return false;
    return true;
}
