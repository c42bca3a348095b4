// libFuzzer target over the package reader and the extraction. Each input becomes one or two
// volume files (see fuzz_input.h) that are described, listed, verified and unpacked into a
// fresh folder, which is removed again afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/binary_file.h"
#include "fuzz_input.h"
#include "lang/language_table.h"
#include "package/extract_package.h"
#include "package/file_system_host.h"
#include "package/package_file.h"
#include "package/package_report.h"
#include "package/tgfileinfo.h"

namespace fs = std::filesystem;

namespace {

// Larger inputs are skipped. zlib inflates at most about 1032 bytes per stored byte, and the
// records of an input never overlap, so one run writes at most about 66 MB (and the folder is
// emptied after every run) whatever options the fuzzer is started with.
constexpr size_t kMaxInput = 64 * 1024;

fs::path g_work;  // this process's folder: the volumes and the extraction folder

// Answers like a user who inserts a disk once and then gives up; shows nothing.
class FuzzHost : public FileSystemHost {
public:
    void Progress(int, int64_t, int64_t, int64_t) override {}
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

private:
    bool saidYes_ = false;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    OutputFile out(path.string());
    if (!out.Write(bytes) || !out.Close()) {
        std::fprintf(stderr, "package_fuzzer: cannot write %s\n", path.c_str());
        std::abort();
    }
}

// Puts the volume's own checksum where its trailer keeps the stored one (when the trailer is
// long enough to hold it), so that the input is not stopped by the checksum.
void StoreOwnChecksum(const fs::path& path, std::string& bytes) {
    int64_t at;
    uint32_t sum;
    {
        InputFile file(path.string());
        int64_t end = PackageEnd(file);
        uint32_t length = 0;
        if (end > file.Size() || end < 4 || !file.ReadU32At(end - 4, length)) return;
        at = end - static_cast<int64_t>(length) + 16;
        if (length < 24 || at < 16) return;
        PackageTrailer trailer;
        ReadTrailer(file, trailer);
        sum = PackageChecksum(path.string(), trailer.TrailerLength);
    }
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(at) + i] = static_cast<char>(sum >> (8 * i));
    WriteFile(path, bytes);
}

void Describe(const std::string& path) {
    {
        InputFile file(path);
        PackageTrailer trailer;
        ReadTrailer(file, trailer);
        SpaceForClusterSize(trailer, 4096);
    }
    TGFileInfo info = TGFileInfo::Create(path);
    info.UpdateDescriptionName();
    info.SettingsFileName();
    info.HideSetup();
    info.IdentityToken(true);
    info.AlwaysDownload();
    info.TokensMatch(info);
    ResetLanguageSectionCache();  // every input chooses its own section
    info.GetLanguageText("s7", "Bad CRC!");
    info.GetLanguageCharset();
    info.GetLanguageFontSize();
    LanguageSectionValue(SelectLanguageSection(info.LanguageTable(), "Deutsch"), "BtnText", "");
}

// Anything but the volumes and the extraction folder means a record escaped that folder.
void CheckNothingEscaped(const fs::path& target) {
    for (const fs::directory_entry& entry : fs::directory_iterator(g_work)) {
        const fs::path& p = entry.path();
        if (p == target || p.filename() == "setup.exe.001" || p.filename() == "setup.exe.002") continue;
        std::fprintf(stderr, "package_fuzzer: extraction wrote %s outside its folder\n", p.c_str());
        std::abort();
    }
}

void RemoveWork() {
    std::error_code ignored;
    fs::remove_all(g_work, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_work = fs::temp_directory_path() / ("vellum_fuzz_" + std::to_string(getpid()));
    fs::create_directories(g_work);
    std::atexit(RemoveWork);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;  // kept out of the corpus
    fuzz_input::Volumes volumes = fuzz_input::Split(data, size);
    const fs::path first = g_work / "setup.exe.001", second = g_work / "setup.exe.002", target = g_work / "out";
    std::error_code ignored;
    fs::remove(second, ignored);
    WriteFile(first, volumes.First);
    if (volumes.Options & fuzz_input::kTwoVolumes) WriteFile(second, volumes.Second);
    if (!(volumes.Options & fuzz_input::kKeepStoredChecksum)) {
        StoreOwnChecksum(first, volumes.First);
        if (volumes.Options & fuzz_input::kTwoVolumes) StoreOwnChecksum(second, volumes.Second);
    }

    Describe(first.string());
    ListPackage(first.string());
    VerifyPackage(first.string());
    if (volumes.Options & fuzz_input::kTwoVolumes) VerifyPackage(second.string());

    ExtractRequest request;
    request.PackagePath = first.string();
    request.TargetFolder = target.string();
    request.AgentFileName = volumes.Options & fuzz_input::kAgentCopy ? "agent.exe" : "";
    request.ForcePrompt = (volumes.Options & fuzz_input::kForcePrompt) != 0;
    request.DiskPrompt = "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue";
    FuzzHost host;
    ResetExtractionFailureCount();
    try {
        ExtractPackage(request, host);
    } catch (const EZLibError&) {
        // a damaged compressed record: the expected outcome for most inputs
    } catch (const EPackageDamaged&) {
        // a record cut off by its volume's end: likewise
    }
    CheckNothingEscaped(target);
    fs::remove_all(target, ignored);
    return 0;
}
