// vpack build: a launcher stub with a package of files appended.
#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "language_ini.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"
#include "package/volume_writer.h"

namespace {

const char kHelp[] =
    "Usage: vpack build [OPTIONS] -o OUTPUT FILE|FOLDER...\n"
    "\n"
    "Appends a package of the given files (a folder adds the files directly in it) to the\n"
    "launcher stub and writes the setup to OUTPUT.\n"
    "\n"
    "  -o, --output=FILE            the setup file to write\n"
    "  -s, --stub=FILE              the launcher image (launcher.exe); without it a bare\n"
    "                               package is written (no executable image, no end marker)\n"
    "  -r, --run=NAME               the packed file the launcher starts after extraction\n"
    "  -a, --run-args=TEXT          extra command-line text for that program\n"
    "  -l, --languages=FILE         language table: an INI file, one [Language] section each\n"
    "  -z, --level=N                deflate level 1-9 (default 9); 0 stores the records\n"
    "      --stored                 store the records uncompressed (as --level=0)\n"
    "      --volume-size=BYTES      split the package into volume files of at most BYTES\n"
    "                               each (suffix K, M or G: times 1024, 1024^2, 1024^3).\n"
    "                               Volume 1 is OUTPUT; volume n is OUTPUT without a final\n"
    "                               \".001\", then \".\" and n in three digits (setup.exe.002).\n"
    "                               Files that cross a volume's end are cut into pieces.\n"
    "\n"
    "Package options:\n"
    "      --confirm-temp-drive     ask before extracting even when space suffices\n"
    "      --continues-on-next-volume  the package goes on in the next volume file\n"
    "      --copy-to-temp-first     relaunch from the work folder before reading\n"
    "      --show-activity-bar      show the activity bar while extracting\n"
    "      --agent-run-log          an update agent writes its run log\n"
    "      --download-package       the real package is fetched over HTTP\n"
    "      --ask-before-download    ask the user before that download\n"
    "      --write-agent-copy       write a copy of the launcher flagged as update agent\n"
    "      --update-agent           this launcher is the update agent\n"
    "\n"
    "Update-agent record:\n"
    "      --update-location=URL|FOLDER   where updates are fetched from\n"
    "      --update-description=PATH      the update description (its file name is used)\n"
    "      --agent-file=NAME              file name of the update agent\n"
    "      --identity-token=TEXT          identity token, given in clear, stored scrambled\n"
    "      --hide                         run the setup hidden\n"
    "\n"
    "Download record (any of these adds it):\n"
    "      --download-url=URL             base URL of the package file\n"
    "      --package-file=NAME            name of the package file\n"
    "      --always-download              never use a local copy next to the launcher\n"
    "      --download-token=TEXT          download identity token, given in clear\n"
    "      --package-size=BYTES           size of the package file\n"
    "\n"
    "  -h, --help                   show this help\n";

enum OptionId {
    kStored = 1000, kConfirmTempDrive, kContinuesOnNextVolume, kCopyToTempFirst, kShowActivityBar,
    kAgentRunLog, kDownloadPackage, kAskBeforeDownload, kWriteAgentCopy, kUpdateAgent,
    kUpdateLocation, kUpdateDescription, kAgentFile, kIdentityToken, kHide,
    kDownloadUrl, kPackageFile, kAlwaysDownload, kDownloadToken, kPackageSize, kVolumeSize,
};

const option kOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"stub", required_argument, nullptr, 's'},
    {"run", required_argument, nullptr, 'r'},
    {"run-args", required_argument, nullptr, 'a'},
    {"languages", required_argument, nullptr, 'l'},
    {"level", required_argument, nullptr, 'z'},
    {"stored", no_argument, nullptr, kStored},
    {"volume-size", required_argument, nullptr, kVolumeSize},
    {"confirm-temp-drive", no_argument, nullptr, kConfirmTempDrive},
    {"continues-on-next-volume", no_argument, nullptr, kContinuesOnNextVolume},
    {"copy-to-temp-first", no_argument, nullptr, kCopyToTempFirst},
    {"show-activity-bar", no_argument, nullptr, kShowActivityBar},
    {"agent-run-log", no_argument, nullptr, kAgentRunLog},
    {"download-package", no_argument, nullptr, kDownloadPackage},
    {"ask-before-download", no_argument, nullptr, kAskBeforeDownload},
    {"write-agent-copy", no_argument, nullptr, kWriteAgentCopy},
    {"update-agent", no_argument, nullptr, kUpdateAgent},
    {"update-location", required_argument, nullptr, kUpdateLocation},
    {"update-description", required_argument, nullptr, kUpdateDescription},
    {"agent-file", required_argument, nullptr, kAgentFile},
    {"identity-token", required_argument, nullptr, kIdentityToken},
    {"hide", no_argument, nullptr, kHide},
    {"download-url", required_argument, nullptr, kDownloadUrl},
    {"package-file", required_argument, nullptr, kPackageFile},
    {"always-download", no_argument, nullptr, kAlwaysDownload},
    {"download-token", required_argument, nullptr, kDownloadToken},
    {"package-size", required_argument, nullptr, kPackageSize},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

struct BuildRequest {
    std::string Output, Stub, RunName, RunArguments, Languages;
    int Level = 9;
    int64_t VolumeSize = 0;  // 0: one file
    PackageLayout Layout;
    // Fields of the update-agent record and the download record, in field order.
    std::vector<std::string> AgentFields = std::vector<std::string>(5);
    std::vector<std::string> DownloadFields = std::vector<std::string>(5);
    std::vector<std::string> Inputs;
};

uint32_t FileTimeOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    std::time_t when = st.st_mtime;
    const std::tm* local = std::localtime(&when);
    if (!local || local->tm_year < 80) return 0;
    return PackFileTime(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min,
                        local->tm_sec);
}

// Adds a file, or the regular files directly inside a folder in name order.
std::string AddInput(const std::string& input, std::vector<PackageFileEntry>& files) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> paths;
    if (fs::is_directory(input, ec)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(input, ec))
            if (entry.is_regular_file()) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
    } else if (fs::is_regular_file(input, ec)) {
        paths.push_back(input);
    } else {
        return "no such file or folder: " + input;
    }
    for (const fs::path& path : paths) {
        PackageFileEntry entry;
        entry.SourcePath = path.string();
        entry.Name = path.filename().string();
        entry.FileTime = FileTimeOf(entry.SourcePath);
        files.push_back(entry);
    }
    return std::string();
}

// Builds a "|"-list of the fields, or the empty text when every field is empty.
std::string RecordOf(const std::vector<std::string>& fields) {
    bool any = std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); });
    if (!any) return std::string();
    std::string assembled(1, '\0');
    for (const std::string& field : fields) assembled += field + '\0';
    return SUB::FinishList(assembled);
}

int ParseArguments(int argc, char** argv, BuildRequest& request) {
    PackageLayout& layout = request.Layout;
    optind = 0;  // 0 restarts the parser fully (glibc and MinGW), even after an earlier run
    opterr = 0;
    int id;
    while ((id = getopt_long(argc, argv, ":o:s:r:a:l:z:h", kOptions, nullptr)) != -1) {
        switch (id) {
        case 'o': request.Output = optarg; break;
        case 's': request.Stub = optarg; break;
        case 'r': request.RunName = optarg; break;
        case 'a': request.RunArguments = optarg; break;
        case 'l': request.Languages = optarg; break;
        case 'z':
            request.Level = ParseInt(optarg, -1);
            if (request.Level < 0 || request.Level > 9) return UsageError("build", "the level must be 0 to 9");
            break;
        case kStored: request.Level = 0; break;
        case kVolumeSize:
            request.VolumeSize = ParseByteSize(optarg);
            if (request.VolumeSize <= 0)
                return UsageError("build", "the volume size must be a whole number of bytes, optionally with K, M or G");
            break;
        case kConfirmTempDrive: layout.Options |= kOptConfirmTempDrive; break;
        case kContinuesOnNextVolume: layout.Options |= kOptContinuesOnNextVolume; break;
        case kCopyToTempFirst: layout.Options |= kOptCopyToTempFirst; break;
        case kShowActivityBar: layout.Options |= kOptShowActivityBar; break;
        case kAgentRunLog: layout.Options |= kOptAgentRunLog; break;
        case kDownloadPackage: layout.DownloadPackage = 1; break;
        case kAskBeforeDownload: layout.AskBeforeDownload = 1; break;
        case kWriteAgentCopy: layout.WriteAgentCopy = 1; break;
        case kUpdateAgent: layout.IsUpdateAgent = 1; break;
        case kUpdateLocation: request.AgentFields[0] = optarg; break;
        case kUpdateDescription: request.AgentFields[1] = optarg; break;
        case kAgentFile: request.AgentFields[2] = optarg; break;
        case kIdentityToken: request.AgentFields[3] = ScrambleToken(optarg); break;
        case kHide: request.AgentFields[4] = "1"; break;
        case kDownloadUrl: request.DownloadFields[0] = optarg; break;
        case kPackageFile: request.DownloadFields[1] = optarg; break;
        case kAlwaysDownload: request.DownloadFields[2] = "1"; break;
        case kDownloadToken: request.DownloadFields[3] = ScrambleToken(optarg); break;
        case kPackageSize:
            if (ParseInt64(optarg, -1) < 0) return UsageError("build", "the package size must be a whole number");
            request.DownloadFields[4] = optarg;
            break;
        case 'h': std::fputs(kHelp, stdout); return kExitOk;
        case ':': return UsageError("build", ("option needs a value: " + std::string(argv[optind - 1])).c_str());
        default: return UsageError("build", ("unknown option: " + std::string(argv[optind - 1])).c_str());
        }
    }
    for (int i = optind; i < argc; ++i) request.Inputs.push_back(argv[i]);
    if (request.Output.empty()) return UsageError("build", "no output file given (-o)");
    if (request.Inputs.empty()) return UsageError("build", "no files to pack");
    if (!request.RunArguments.empty() && request.RunName.empty())
        return UsageError("build", "--run-args needs --run");
    if (request.VolumeSize > 0 && (layout.Options & kOptContinuesOnNextVolume))
        return UsageError("build", "--continues-on-next-volume cannot be given with --volume-size, which sets it");
    return -1;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vpack build: %s\n", message.c_str());
    return kExitProblem;
}

}  // namespace

int RunBuild(int argc, char** argv) {
    BuildRequest request;
    int early = ParseArguments(argc, argv, request);
    if (early >= 0) return early;
    PackageLayout& layout = request.Layout;
    layout.CompressionLevel = request.Level;

    if (!request.Stub.empty() && !ReadWholeFile(request.Stub, layout.Stub))
        return Fail("cannot read the stub " + request.Stub);
    if (!request.Languages.empty()) {
        std::string ini;
        if (!ReadWholeFile(request.Languages, ini)) return Fail("cannot read " + request.Languages);
        std::string error = LanguageTableFromIni(ini, layout.LanguageTable);
        if (!error.empty()) return Fail(request.Languages + ": " + error);
    }
    layout.AgentRecord = RecordOf(request.AgentFields);
    layout.DownloadRecord = RecordOf(request.DownloadFields);
    layout.HasDownloadRecord = !layout.DownloadRecord.empty();

    for (const std::string& input : request.Inputs) {
        std::string error = AddInput(input, layout.Files);
        if (!error.empty()) return Fail(error);
    }
    if (!request.RunName.empty()) {
        auto run = std::find_if(layout.Files.begin(), layout.Files.end(),
                                [&](const PackageFileEntry& e) { return SameTextCI(e.Name, request.RunName); });
        if (run == layout.Files.end()) return Fail("--run names no packed file: " + request.RunName);
        run->IsRunFile = true;
        run->RunArguments = request.RunArguments;
    }
    std::string files = IntText(static_cast<int64_t>(layout.Files.size()));
    if (request.VolumeSize > 0) {
        VolumeSetResult set = WriteVolumeSet(layout, request.Output, request.VolumeSize);
        if (!set.Error.empty()) return Fail(set.Error);
        std::printf("%s: %s files packed in %s records, %s volume(s):\n", request.Output.c_str(), files.c_str(),
                    IntText(set.RecordCount).c_str(), IntText(static_cast<int64_t>(set.Paths.size())).c_str());
        for (const std::string& path : set.Paths)
            std::printf("  %s (%s bytes)\n", path.c_str(), IntText(InputFile(path).Size()).c_str());
        return kExitOk;
    }
    std::string error = WritePackage(layout, request.Output);
    if (!error.empty()) return Fail(error);
    std::printf("%s: %s files packed\n", request.Output.c_str(), files.c_str());
    return kExitOk;
}
