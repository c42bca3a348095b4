// libFuzzer target over the package reader and the extraction. Each input becomes one to four
// volume files (see fuzz_input.h), written once into this process's work folder, and is
// extracted into the target folder of a planted world (see planted_world.h): in memory
// (MemoryHost) for most runs, on disk through FileSystemHost for one run in 16, so that the real
// no-follow code is fuzzed too (chosen by a hash of the input, so a finding reproduces). Each
// run checks:
//   - nothing outside the target changed: the canary tree byte for byte and time for time, the
//     planted folder, the listings around it; nothing new anywhere but in the target
//   - every file opened for writing is a direct child of the target under a name that Windows
//     reads as a plain file (no device, no separator, no stream, no trailing dot or blank), and
//     the target is the only folder created
//   - the core's name rule (CheckRecordName) agrees with that Windows rule on every name seen
//   - the target holds exactly what an independent reading of the volumes expects: each file's
//     contents (first record of a name, letter case folded, replaces, later ones append, cut at
//     MaxBytes, the memory disk's room), the planted links, FIFO and folder untouched, a planted
//     hard link cut off rather than written through
//   - damage (EZLibError, EPackageDamaged) is reported exactly when that reading sees it
//   - without damage, the result agrees: PackageFound, ChecksumOk, SkippedVolumes, Declined,
//     RunName (empty when the program's name is refused), RunFileWritten, FilesWritten,
//     FilesFailed, SizeLimitReached, BytesWritten, and whether the agent copy was written
//   - no file is left open (memory runs), and the sanitizers' own checks
// One run in 64 (by the same hash) also runs the package reader over the volumes: description,
// language texts, tokens, listing and verification. Each of these costs as much as several
// extractions, which is what kept the fuzzer at a few hundred inputs a second when every run did
// them.
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "extraction_oracle.h"
#include "fuzz_input.h"
#include "lang/language_table.h"
#include "memory_host.h"
#include "package/extract_package.h"
#include "package/file_system_host.h"
#include "package/package_file.h"
#include "package/package_report.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"
#include "planted_world.h"

namespace {

// Larger inputs are skipped. zlib inflates at most about 1032 bytes per stored byte, and the
// records of an input never overlap, so one run writes at most about 66 MB whatever options
// the fuzzer is started with.
constexpr size_t kMaxInput = 64 * 1024;
// The memory host's root: a path that does not exist on disk.
constexpr char kMemoryRoot[] = "/vellum-fuzz-memory";
constexpr char kMemoryBox[] = "/vellum-fuzz-memory/box";

std::string g_work;  // this process's folder: the volumes and the box of the real-folder runs
std::unique_ptr<planted::DiskWorld> g_disk;
// The volume files on disk: what each holds now, and a descriptor kept open for rewriting it.
struct VolumeFileSlot {
    std::string Bytes;
    int Descriptor = -1;
};
std::vector<VolumeFileSlot> g_volumes;
bool g_verbose = false;    // VELLUM_FUZZ_VERBOSE set: each run's expectation and outcome on stderr
struct {
    long Runs = 0, RealFolder = 0, Reader = 0, Damaged = 0, Limited = 0;
} g_counts;

[[noreturn]] void Finding(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("package_fuzzer: FINDING: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputs("\n", stderr);
    va_end(args);
    std::abort();
}

// The user interface of a host that answers like a user who inserts a disk once and then
// gives up and shows nothing, over either file system; it also watches what the core opens.
template <class FileSystem>
class FuzzHost final : public FileSystem {
public:
    template <class... Args>
    explicit FuzzHost(std::string target, Args&&... args)
        : FileSystem(std::forward<Args>(args)...), target_(std::move(target)), prefix_(target_ + "/") {}
    // The user is asked afresh in every run.
    void NewRun() { saidYes_ = false; }

    void Progress(ExtractProgressKind, int64_t, int64_t, int64_t) override {}
    void PumpMessages() override {}
    void Wait(int) override {}
    void DebugLine(const std::string&) override {}
    bool AskForDisk(const std::string&, const std::string&, const std::string&, int) override {
        if (saidYes_) return false;
        saidYes_ = true;
        return true;
    }
    void ShowError(const std::string&) override {}
    void EjectDisk(const std::string&) override {}
    void RegisterAutoPlayCancel() override {}

    bool CreateFolderTree(const std::string& folder) override {
        if (folder != target_) Finding("extraction created the folder %s", folder.c_str());
        return FileSystem::CreateFolderTree(folder);
    }
    std::unique_ptr<WriteTarget> OpenOutput(const std::string& path, WriteMode mode, std::string& refusal) override {
        if (path.compare(0, prefix_.size(), prefix_) != 0 || !IsPlainWindowsName(std::string_view(path).substr(prefix_.size())))
            Finding("extraction opened %s for writing, which is not a plain file of %s", path.c_str(), target_.c_str());
        return FileSystem::OpenOutput(path, mode, refusal);
    }

private:
    std::string target_, prefix_;
    bool saidYes_ = false;
};

std::string VolumeFile(size_t number) {
    return g_work + "/setup.exe.00" + std::to_string(number);
}

[[noreturn]] void CannotWrite(const std::string& path) {
    std::fprintf(stderr, "package_fuzzer: cannot write %s\n", path.c_str());
    std::abort();
}

// Volume files are rewritten in place and then cut to size, through descriptors kept open:
// truncating a file to nothing before writing it again makes ext4 allocate and flush its
// blocks when it is closed (its guard for files replaced by truncation), which cost two hundred
// microseconds a volume on this disk; opening and closing cost more than the writing. A volume
// that is the same as before is not written at all (mutations mostly change one of several).
void WriteVolumes(const std::vector<std::string>& files) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == g_volumes.size()) {
            VolumeFileSlot slot;
            slot.Descriptor = ::open(VolumeFile(i + 1).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (slot.Descriptor < 0) CannotWrite(VolumeFile(i + 1));
            g_volumes.push_back(std::move(slot));
        } else if (g_volumes[i].Bytes == files[i]) {
            continue;
        }
        VolumeFileSlot& slot = g_volumes[i];
        const std::string& bytes = files[i];
        if (::pwrite(slot.Descriptor, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
            ::ftruncate(slot.Descriptor, static_cast<off_t>(bytes.size())) != 0)
            CannotWrite(VolumeFile(i + 1));
        slot.Bytes = bytes;
    }
    for (; g_volumes.size() > files.size(); g_volumes.pop_back()) {
        ::close(g_volumes.back().Descriptor);
        ::unlink(VolumeFile(g_volumes.size()).c_str());
    }
}

// The package reader over the volumes, as the launcher and vpack use it.
void ReadPackage(size_t volumeCount) {
    const std::string path = VolumeFile(1);
    {
        InputFile file(path);
        PackageTrailer trailer;
        ReadTrailer(file, trailer);
        SpaceForClusterSize(trailer, 4096);
    }
    TGFileInfo info = TGFileInfo::Create(path);
    info.UpdateDescriptionName();
    info.HideSetup();
    info.IdentityToken(true);
    info.AlwaysDownload();
    info.TokensMatch(info);
    ResetLanguageSectionCache();  // every input chooses its own section
    info.GetLanguageText("s7", "Bad CRC!");
    info.GetLanguageCharset();
    info.GetLanguageFontSize();
    LanguageSectionValue(SelectLanguageSection(info.LanguageTable(), "Deutsch"), "BtnText", "");
    ListPackage(path);
    ListVolumeSet(path);
    VerifyPackage(path);
    for (size_t volume = 2; volume <= volumeCount; ++volume) VerifyPackage(VolumeFile(volume));
}

const char* DamageText(Damage damage) {
    switch (damage) {
    case Damage::kNone: return "none";
    case Damage::kZlib: return "a zlib error";
    case Damage::kFraming: return "damaged framing";
    }
    return "?";
}

std::string EntryText(const TargetState& state, const std::string& name) {
    auto it = state.find(name);
    if (it == state.end()) return "nothing";
    const TargetEntry& e = it->second;
    static const char* const kKinds[] = {"file", "link", "special file", "folder"};
    std::string text = kKinds[e.Type];
    if (e.Type == TargetEntry::kFile) text += " of " + std::to_string(e.Bytes.size()) + " bytes";
    if (e.Type == TargetEntry::kLink) text += " to " + e.LinkTarget;
    if (e.SharedOutside) text += " shared with a file outside";
    return text;
}

void CompareTargets(const TargetState& expected, const TargetState& found) {
    if (expected == found) return;
    for (const TargetState* side : {&expected, &found})
        for (const auto& [name, entry] : *side) {
            auto other = (side == &expected ? found : expected).find(name);
            if (other != (side == &expected ? found : expected).end() && other->second == entry) continue;
            std::string difference;
            if (other != (side == &expected ? found : expected).end() && entry.Type == TargetEntry::kFile &&
                other->second.Type == TargetEntry::kFile && entry.Bytes != other->second.Bytes) {
                const std::string& a = expected.at(name).Bytes;
                const std::string& b = found.at(name).Bytes;
                size_t at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
                difference = " (contents first differ at byte " + std::to_string(at) + ")";
            }
            Finding("target entry \"%s\": expected %s, found %s%s", name.c_str(), EntryText(expected, name).c_str(),
                    EntryText(found, name).c_str(), difference.c_str());
        }
}

template <class T>
void Same(const char* field, const T& expected, const T& found) {
    if (!(expected == found)) Finding("%s differs from the independent reading", field);
}

void CompareResults(const OracleOutcome& expected, const ExtractResult& found) {
    Same("PackageFound", expected.PackageFound, found.PackageFound);
    Same("ChecksumOk", expected.ChecksumOk, found.ChecksumOk);
    Same("SkippedVolumes", expected.SkippedVolumes, found.SkippedVolumes);
    Same("Declined", expected.Declined, found.Declined);
    if (expected.RunName != found.RunName)
        Finding("RunName is \"%s\", the independent reading gives \"%s\"", found.RunName.c_str(), expected.RunName.c_str());
    Same("RunFileWritten", expected.RunFileWritten, found.RunFileWritten);
    if (expected.FilesWritten != found.FilesWritten || expected.FilesFailed != found.FilesFailed)
        Finding("FilesWritten/FilesFailed are %d/%d, the independent reading gives %d/%d", found.FilesWritten,
                found.FilesFailed, expected.FilesWritten, expected.FilesFailed);
    Same("SizeLimitReached", expected.SizeLimitReached, found.SizeLimitReached);
    if (expected.BytesWritten != found.BytesWritten)
        Finding("BytesWritten is %lld, the independent reading gives %lld", static_cast<long long>(found.BytesWritten),
                static_cast<long long>(expected.BytesWritten));
    if (expected.AgentCopied != found.AgentCopyError.empty() && (expected.AgentTried || !found.AgentCopyError.empty()))
        Finding("the agent copy %s (\"%s\"), the independent reading says it %s", found.AgentCopyError.empty() ? "was written" : "failed",
                found.AgentCopyError.c_str(), expected.AgentCopied ? "is written" : expected.AgentTried ? "fails" : "is not due");
}

void Show(const char* title, const OracleOutcome& expected, Damage damage, const ExtractResult& result,
          const TargetState& found, bool realFolder) {
    std::fprintf(stderr, "%s (%s folder): damage expected %s, reported %s\n", title, realFolder ? "real" : "memory",
                 DamageText(expected.Seen), DamageText(damage));
    std::fprintf(stderr, "  expected: found %d checksum %d skipped %zu declined %d run \"%s\" written %d files %d/%d "
                 "limit %d bytes %lld agent %s\n", expected.PackageFound, expected.ChecksumOk, expected.SkippedVolumes.size(),
                 expected.Declined, expected.RunName.c_str(), expected.RunFileWritten, expected.FilesWritten,
                 expected.FilesFailed, expected.SizeLimitReached, static_cast<long long>(expected.BytesWritten),
                 expected.AgentCopied ? "copied" : expected.AgentTried ? "failed" : "not due");
    std::fprintf(stderr, "  reported: found %d checksum %d skipped %zu declined %d run \"%s\" written %d files %d/%d "
                 "limit %d bytes %lld agent \"%s\"\n", result.PackageFound, result.ChecksumOk, result.SkippedVolumes.size(),
                 result.Declined, result.RunName.c_str(), result.RunFileWritten, result.FilesWritten, result.FilesFailed,
                 result.SizeLimitReached, static_cast<long long>(result.BytesWritten), result.AgentCopyError.c_str());
    for (const auto& [name, entry] : expected.Target)
        std::fprintf(stderr, "  %-24s expected %s, found %s\n", name.c_str(), EntryText(expected.Target, name).c_str(),
                     EntryText(found, name).c_str());
    for (const auto& [name, entry] : found)
        if (!expected.Target.count(name)) std::fprintf(stderr, "  %-24s expected nothing, found %s\n", name.c_str(), EntryText(found, name).c_str());
}

void RemoveWork() {
    std::fprintf(stderr,
                 "package_fuzzer: %ld runs: %ld in a real folder, %ld with the package reader, %ld damaged, %ld "
                 "with a size limit\n",
                 g_counts.Runs, g_counts.RealFolder, g_counts.Reader, g_counts.Damaged, g_counts.Limited);
    g_disk.reset();
    std::error_code ignored;
    std::filesystem::remove_all(g_work, ignored);
}

uint32_t InputHash(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_work = (std::filesystem::temp_directory_path() / ("vellum_fuzz_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_work);
    g_verbose = std::getenv("VELLUM_FUZZ_VERBOSE") != nullptr;
    g_disk = std::make_unique<planted::DiskWorld>(g_work);
    std::atexit(RemoveWork);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;  // kept out of the corpus
    fuzz_input::Volumes volumes = fuzz_input::Split(data, size);
    const fuzz_input::Settings& settings = volumes.Set;
    if (!(volumes.Options & fuzz_input::kKeepStoredChecksum))
        for (std::string& volume : volumes.Files) StoreOwnChecksum(volume);
    WriteVolumes(volumes.Files);

    const uint32_t hash = InputHash(data, size);
    const bool realFolder = (hash & 15) == 0;
    ++g_counts.Runs;
    if ((hash >> 4 & 63) == 0) {
        ++g_counts.Reader;
        ReadPackage(volumes.Files.size());
    }

    ExtractRequest request;
    request.PackagePath = VolumeFile(1);
    request.TargetFolder = realFolder ? g_disk->Target() : std::string(kMemoryBox) + "/out";
    request.AgentFileName =
        volumes.Options & fuzz_input::kAgentCopy ? fuzz_input::AgentNames()[static_cast<size_t>(settings.AgentName)] : "";
    request.ForcePrompt = (volumes.Options & fuzz_input::kForcePrompt) != 0;
    request.DiskPrompt = "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue";
    request.MaxBytes = settings.MaxBytes;
    if (request.MaxBytes > 0) ++g_counts.Limited;

    OracleRequest oracle;
    oracle.Volumes = std::move(volumes.Files);  // written and read already
    oracle.FirstVolumeName = "setup.exe.001";
    oracle.AgentFileName = request.AgentFileName;
    oracle.ForcePrompt = request.ForcePrompt;
    oracle.MaxBytes = request.MaxBytes;
    oracle.DiskRoom = realFolder ? 0 : settings.DiskRoom;
    oracle.Target = &planted::PlantedTarget();
    const OracleOutcome expected = PredictExtraction(oracle);

    ExtractResult result;
    Damage damage = Damage::kNone;
    TargetState found;
    bool foundAsExpected = false;  // the memory host's files were compared where they are
    std::string outside;
    auto extract = [&](ExtractHost& host) {
        result = ExtractPackage(request, host);
        if (result.Damage == PackageDamage::kCompressedData) damage = Damage::kZlib;
        if (result.Damage == PackageDamage::kStructure) damage = Damage::kFraming;
    };
    if (realFolder) {
        ++g_counts.RealFolder;
        FuzzHost<FileSystemHost> host(request.TargetFolder);
        extract(host);
        found = g_disk->ReadTarget();
        outside = g_disk->OutsideChanges();
        if (outside.empty()) g_disk->Replant();
    } else {
        static FuzzHost<MemoryHost> host(request.TargetFolder, kMemoryRoot);
        static planted::MemoryWorld world(host, kMemoryBox);
        host.NewRun();
        host.BeginRun(oracle.DiskRoom);
        extract(host);
        if (host.OpenFiles() != 0) Finding("%d files were left open", host.OpenFiles());
        outside = world.OutsideChanges();
        if (outside.empty()) {
            // A copy of the files is made only to tell a difference.
            foundAsExpected = world.TargetIs(expected.Target);
            if (!foundAsExpected) found = world.ReadTarget();
            world.Replant();
        }
    }
    if (!outside.empty()) Finding("extraction changed something outside its folder (%s)", outside.c_str());

    if (g_verbose) Show("package_fuzzer", expected, damage, result, foundAsExpected ? expected.Target : found, realFolder);
    if (!expected.NameRuleDisagreement.empty()) {
        const std::string& name = expected.NameRuleDisagreement;
        Finding("CheckRecordName %s \"%s\", which Windows reads %s", IsPlainWindowsName(name) ? "refuses" : "accepts",
                name.c_str(), IsPlainWindowsName(name) ? "as a plain file name" : "otherwise");
    }
    if (damage != expected.Seen)
        Finding("the core reports %s, the independent reading sees %s", DamageText(damage), DamageText(expected.Seen));
    if (damage != Damage::kNone) ++g_counts.Damaged;
    if (!foundAsExpected) CompareTargets(expected.Target, found);
    if (damage == Damage::kNone) CompareResults(expected, result);
    return 0;
}
