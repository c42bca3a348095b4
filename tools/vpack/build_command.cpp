// vpack build: a launcher stub with a package of files appended.
#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "authenticode.h"
#include "commands.h"
#include "foundation/binary_file.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "installed_stub.h"
#include "language_ini.h"
#include "package/extract_package.h"
#include "package/identity_token.h"
#include "package/package_description.h"
#include "package/package_writer.h"
#include "package/publisher_key.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"
#include "package/volume_writer.h"

namespace {

// Handed to CommonOption together with every option id the switch in ParseArguments does not
// handle itself, -h among them.
const char kHelp[] =
    "Usage: vpack build [OPTIONS] -o OUTPUT FILE|FOLDER...\n"
    "\n"
    "Appends a package of the given files (a folder adds the files directly in it) to the\n"
    "launcher stub and writes the setup to OUTPUT.\n"
    "\n"
    "  -o, --output=FILE            the setup file to write\n"
    "  -s, --stub=FILE              the launcher image (launcher.exe); an installed vpack\n"
    "                               takes PREFIX/share/vellum/launcher.exe without it, else a\n"
    "                               bare package is written (no executable image, no end marker)\n"
    "      --bare                   write a bare package even where a stub is installed\n"
    "  -r, --run=NAME               the packed file the launcher starts after extraction\n"
    "  -a, --run-args=TEXT          extra command-line text for that program\n"
    "  -l, --languages=FILE         language table: an INI file, one [Language] section each\n"
    "  -z, --level=N                deflate level 1-9 (default 9); 0 stores the records\n"
    "      --stored                 store the records uncompressed (as --level=0)\n"
    "      --volume-size=BYTES      split the package into volume files of at most BYTES\n"
    "                               each (suffix K, M or G: times 1024, 1024^2, 1024^3).\n"
    "                               Volume 1 is OUTPUT (OUTPUT.001 with --copy-to-temp-first);\n"
    "                               volume n is volume 1's name without a final\n"
    "                               \".001\", then \".\" and n in three digits (setup.exe.002).\n"
    "                               Files that cross a volume's end are cut into pieces.\n"
    "\n"
    "Package options:\n"
    "      --confirm-temp-drive     ask before extracting even when space suffices\n"
    "      --continues-on-next-volume  the package goes on in the next volume file\n"
    "      --copy-to-temp-first     relaunch from the work folder before reading: OUTPUT then\n"
    "                               holds the launcher, header blocks and trailer only, and\n"
    "                               the package is written to OUTPUT.001 (with --volume-size\n"
    "                               its further volumes OUTPUT.002, ...), where the launcher's\n"
    "                               relaunched copy reads it; needs --stub\n"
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
    "Web setup (two files in one call):\n"
    "      --web=BASE_URL                 OUTPUT becomes a web launcher: no files, the\n"
    "                                     DownloadPackage flag, and a download record that\n"
    "                                     names BASE_URL, --package-file=NAME (needed), the\n"
    "                                     token and the real size of the package file. The\n"
    "                                     package of the given files is written beside\n"
    "                                     OUTPUT as NAME, a whole setup of its own carrying\n"
    "                                     the same token: upload it as BASE_URL/NAME.\n"
    "                                     The token is --download-token's, or a random one\n"
    "                                     (printed), so the launcher takes only this build\n"
    "                                     of the package. A file NAME beside the launcher is\n"
    "                                     used instead of downloading unless\n"
    "                                     --always-download. The other options apply to\n"
    "                                     both files (--ask-before-download to the\n"
    "                                     launcher only). Needs --stub; not with\n"
    "                                     --volume-size, --copy-to-temp-first, --download-url\n"
    "                                     or --package-size.\n"
    "\n"
    "Authenticode:\n"
    "      --sign-with=PKCS12             sign the setup (and a web setup's package file) with\n"
    "                                     the certificate and key in this PKCS #12 file, through\n"
    "                                     osslsigncode; the package stays readable after it\n"
    "      --sign-password-file=FILE      the PKCS #12 file's password, on the file's first line\n"
    "\n"
    "Signed updates:\n"
    "      --publisher-key=FILE           the publisher's public key (PEM, vpack key --new):\n"
    "                                     the update agent and the web launcher then use a\n"
    "                                     fetched file only with a valid FILE.sig beside it\n"
    "\n"
    "  -h, --help                   show this help\n";

// Ids of the long options that have no short letter; they start at 1000 so they never collide with
// a character getopt_long returns for a short option or for an error.
enum OptionId {
    kStored = 1000, kConfirmTempDrive, kContinuesOnNextVolume, kCopyToTempFirst, kShowActivityBar,
    kAgentRunLog, kDownloadPackage, kAskBeforeDownload, kWriteAgentCopy, kUpdateAgent,
    kUpdateLocation, kUpdateDescription, kAgentFile, kIdentityToken, kHide,
    kDownloadUrl, kPackageFile, kAlwaysDownload, kDownloadToken, kPackageSize, kVolumeSize, kWeb, kPublisherKey,
    kSignWith, kSignPasswordFile, kBare,
};

// The fourth member of each entry is the id getopt_long returns: the short letter where the option
// has one, else an OptionId. The entry of null and zero members ends the table.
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
    {"web", required_argument, nullptr, kWeb},
    {"publisher-key", required_argument, nullptr, kPublisherKey},
    {"sign-with", required_argument, nullptr, kSignWith},
    {"bare", no_argument, nullptr, kBare},
    {"sign-password-file", required_argument, nullptr, kSignPasswordFile},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Field numbers of the download record.
enum DownloadField { kFieldUrl, kFieldPackageFile, kFieldAlwaysDownload, kFieldToken, kFieldPackageSize };

// Everything the command line asks for, filled by ParseArguments and then turned into Layout by
// RunBuild.
struct BuildRequest {
    std::string Output, Stub, RunName, RunArguments, Languages;
    int Level = 9;
    int64_t VolumeSize = 0;  // 0: one file
    PackageLayout Layout;
    // Fields of the update-agent record and the download record, in field order.
    std::vector<std::string> AgentFields = std::vector<std::string>(5);
    // Both lists start with five empty fields, so ParseArguments can set any field by index and
    // RecordOf can tell an unused record by all fields being empty; AddPublisherKey may lengthen
    // both.
    std::vector<std::string> DownloadFields = std::vector<std::string>(5);
    // Kept apart from DownloadToken so that a given but empty --download-token can be told from
    // none; CheckWebRequest refuses the empty one for --web.
    bool HasDownloadToken = false;
    std::string DownloadToken;  // in clear
    bool Web = false;
    std::string WebUrl;
    std::string PublisherKey;  // path of the public key file
    std::string SignWith, SignPasswordFile;  // Authenticode: the PKCS #12 file and its password's file
    bool Bare = false;  // no stub, even an installed one
    // The FILE|FOLDER operands left after the options, in command-line order.
    std::vector<std::string> Inputs;
};

// The file's modification time in local time, packed by PackFileTime; 0 when stat fails.
uint32_t FileTimeOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    std::time_t when = st.st_mtime;
    const std::tm* local = std::localtime(&when);
    // tm_year counts from 1900, so 80 is 1980; earlier times and a failed conversion give 0 rather
    // than a packed value.
    if (!local || local->tm_year < 80) return 0;
    return PackFileTime(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min,
                        local->tm_sec);
}

// Adds a file, or the regular files directly inside a folder in name order.
std::string AddInput(const std::string& input, std::vector<PackageFileEntry>& files) {
    namespace fs = std::filesystem;
    // ec keeps filesystem errors from throwing: an unreadable path simply fails both is_directory
    // and is_regular_file and lands in the error branch.
    std::error_code ec;
    std::vector<fs::path> paths;
    if (fs::is_directory(input, ec)) {
        // Only entries directly in the folder are looked at, and since only regular files are
        // taken, subfolders are skipped.
        for (const fs::directory_entry& entry : fs::directory_iterator(input, ec))
            if (entry.is_regular_file()) paths.push_back(entry.path());
        // directory_iterator yields entries in no set order; sorting the paths makes a folder's
        // files go in by name, the same on each run.
        std::sort(paths.begin(), paths.end());
    } else if (fs::is_regular_file(input, ec)) {
        paths.push_back(input);
    } else {
        return "no such file or folder: " + input;
    }
    for (const fs::path& path : paths) {
        PackageFileEntry entry;
        entry.SourcePath = path.string();
        // Only the file name is stored, so two inputs from different folders with the same name
        // both go in under that name.
        entry.Name = path.filename().string();
        entry.FileTime = FileTimeOf(entry.SourcePath);
        files.push_back(entry);
    }
    // The empty text means success; callers treat any other text as the error message.
    return std::string();
}

// Builds a "|"-list of the fields, or the empty text when every field is empty.
std::string RecordOf(const std::vector<std::string>& fields) {
    // Works on the whole field list, including a publisher key field added past the fifth.
    bool any = std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); });
    if (!any) return std::string();
    // The text starts with one NUL and each field is followed by a NUL: fields {"a", "", "b"} give
    // \0a\0\0b\0 before SUB::FinishList finishes the list.
    std::string assembled(1, '\0');
    for (const std::string& field : fields) assembled += field + '\0';
    return SUB::FinishList(assembled);
}

// A token nobody has to choose: it ties the web launcher to this build of its package.
std::string RandomToken() {
    static const char kDigits[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::random_device device;
    // The clock reading is mixed in with three random_device outputs to seed the generator.
    std::seed_seq seed{device(), device(), device(),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937 generator(seed);
    // sizeof counts the terminating NUL, so the last index is sizeof - 2 = 33 and the NUL is never
    // picked.
    std::uniform_int_distribution<size_t> pick(0, sizeof kDigits - 2);
    std::string token;
    // 16 characters, each picked independently from the 34.
    for (int i = 0; i < 16; ++i) token += kDigits[pick(generator)];
    return token;
}

// With a bare file name as output, parent_path is empty and the result is just name, so the
// package lands in the current folder beside the launcher.
std::string PackageFileBeside(const std::string& output, const std::string& name) {
    return (std::filesystem::path(output).parent_path() / name).string();
}

// What --web asks for and what it cannot be combined with; -1 when the request is sound.
int CheckWebRequest(BuildRequest& request) {
    const PackageLayout& layout = request.Layout;
    // Returns -1 at once without --web, so other builds skip every check below.
    if (!request.Web) return -1;
    while (!request.WebUrl.empty() && request.WebUrl.back() == '/') request.WebUrl.pop_back();
    const std::string& url = request.WebUrl;
    // Only a base URL with an http or https scheme is taken.
    if (!StartsWith("http://", url, true) && !StartsWith("https://", url, true))
        return UsageError("build", "--web needs the base URL of the package file, starting with http:// or https://");
    const std::string& name = request.DownloadFields[kFieldPackageFile];
    if (name.empty()) return UsageError("build", "--web needs --package-file=NAME, the package file to upload");
    std::string problem = CheckRecordName(name);
    if (!problem.empty()) return UsageError("build", ("--package-file: " + problem).c_str());
    // Compared ignoring case because the package file is written in the launcher's folder, where
    // on a case-insensitive file system it would overwrite the launcher.
    if (SameTextCI(std::filesystem::path(request.Output).filename().string(), name))
        return UsageError("build", "--package-file names the web launcher itself (-o); give the package another name");
    if (request.Stub.empty()) return UsageError("build", "--web needs --stub: the web launcher is a program");
    // WriteWebSetup fills both fields itself, the URL from --web and the size from the written
    // package file, so given values would be overwritten.
    if (!request.DownloadFields[kFieldUrl].empty() || !request.DownloadFields[kFieldPackageSize].empty())
        return UsageError("build", "--web sets the download URL and the package size itself: leave out --download-url "
                                   "and --package-size");
    // The launcher fetches one whole package file, so neither a volume set nor a relaunch through
    // OUTPUT.001 can be combined with --web.
    if (request.VolumeSize > 0) return UsageError("build", "--web downloads one package file: leave out --volume-size");
    if (layout.Options & (kOptCopyToTempFirst | kOptContinuesOnNextVolume))
        return UsageError("build", "--web downloads one package file: leave out --copy-to-temp-first and "
                                   "--continues-on-next-volume");
    // WriteWebSetup uses a given token as it is, so an empty one is refused here rather than
    // written.
    if (request.HasDownloadToken && request.DownloadToken.empty())
        return UsageError("build", "--download-token must not be empty");
    return -1;
}

// Fills request from the command line and applies the checks that need all options at once;
// returns -1 to go on, or a non-negative exit code to stop with.
int ParseArguments(int argc, char** argv, BuildRequest& request) {
    PackageLayout& layout = request.Layout;
    optind = 0;  // 0 restarts the parser fully (glibc and MinGW), even after an earlier run
    // The parser prints no messages of its own; the leading ':' in the short option string makes a
    // missing argument come back as ':' and an unknown option as '?', both reaching the default
    // case.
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
            // Values outside 0 to 9 end parsing with a usage error; 0 stores the records, as
            // --stored does.
            request.Level = ParseInt(optarg, -1);
            if (request.Level < 0 || request.Level > 9) return UsageError("build", "the level must be 0 to 9");
            break;
        // --stored and --level set the same value, so whichever comes last wins.
        case kStored: request.Level = 0; break;
        case kVolumeSize:
            // Per the help text, "2M" gives 2 * 1024^2 = 2097152 bytes; zero or a negative result
            // is refused.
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
        // Update-agent record fields by position: location, description, agent file, token, hide.
        case kUpdateLocation: request.AgentFields[0] = optarg; break;
        case kUpdateDescription: request.AgentFields[1] = optarg; break;
        case kAgentFile: request.AgentFields[2] = optarg; break;
        // The identity token is stored only scrambled, while the download token is kept in clear
        // for now, because WriteWebSetup still needs it in clear to print.
        case kIdentityToken: request.AgentFields[3] = ScrambleToken(optarg); break;
        case kHide: request.AgentFields[4] = "1"; break;
        case kDownloadUrl: request.DownloadFields[kFieldUrl] = optarg; break;
        case kPackageFile: request.DownloadFields[kFieldPackageFile] = optarg; break;
        case kAlwaysDownload: request.DownloadFields[kFieldAlwaysDownload] = "1"; break;
        case kDownloadToken:
            request.HasDownloadToken = true;
            request.DownloadToken = optarg;
            break;
        case kPackageSize:
            // Checked as a whole number but stored as the given text.
            if (ParseInt64(optarg, -1) < 0) return UsageError("build", "the package size must be a whole number");
            request.DownloadFields[kFieldPackageSize] = optarg;
            break;
        case kWeb:
            request.Web = true;
            request.WebUrl = optarg;
            break;
        case kPublisherKey: request.PublisherKey = optarg; break;
        case kSignWith: request.SignWith = optarg; break;
        case kBare: request.Bare = true; break;
        case kSignPasswordFile: request.SignPasswordFile = optarg; break;
        // Every id not handled above, -h and the parser's '?' and ':' included.
        default: return CommonOption("build", id, argv, kHelp);
        }
    }
    // optind now points past the options; every remaining argument is an input.
    for (int i = optind; i < argc; ++i) request.Inputs.push_back(argv[i]);
    if (request.Bare && !request.Stub.empty()) return UsageError("build", "--bare and --stub exclude each other");
    // Without --stub or --bare the installed stub is taken; when none is installed the result
    // stays empty and a bare package is written, as the help says.
    if (request.Stub.empty() && !request.Bare) request.Stub = InstalledStub();
    if (request.Output.empty()) return UsageError("build", "no output file given (-o)");
    if (request.Inputs.empty()) return UsageError("build", "no files to pack");
    if (!request.RunArguments.empty() && request.RunName.empty())
        return UsageError("build", "--run-args needs --run");
    // A volume set sets this flag itself, as the message says, so giving it by hand is refused.
    if (request.VolumeSize > 0 && (layout.Options & kOptContinuesOnNextVolume))
        return UsageError("build", "--continues-on-next-volume cannot be given with --volume-size, which sets it");
    // Runs after the installed stub was looked up, so an installed launcher satisfies this check
    // and the --sign-with one below.
    if ((layout.Options & kOptCopyToTempFirst) && request.Stub.empty())
        return UsageError("build", "--copy-to-temp-first needs --stub: the launcher relaunches itself");
    if (!request.SignPasswordFile.empty() && request.SignWith.empty())
        return UsageError("build", "--sign-password-file needs --sign-with");
    if (!request.SignWith.empty() && request.Stub.empty())
        return UsageError("build", "--sign-with needs --stub: only a program can carry an Authenticode signature");
    // The --web checks come last, once the stub is known; their result is also the function's.
    return CheckWebRequest(request);
}

// The key goes after the last field of the update-agent record and, when the package has one,
// of the download record: readers that know only the first five fields never see it.
std::string AddPublisherKey(BuildRequest& request) {
    std::string der, error;
    // Returns an error text, or the empty text on success.
    if (!ReadPublicKeyFile(request.PublisherKey, der, error)) return error;
    // A web build always gets a download record, which WriteWebSetup adds, even when no download
    // option was given.
    const bool hasDownloadRecord = request.Web || !RecordOf(request.DownloadFields).empty();
    // resize cuts or pads the list to kPublisherKeyField entries, so the key always lands at index
    // kPublisherKeyField, with empty fields in between when that index lies past the fifth.
    request.AgentFields.resize(kPublisherKeyField);
    request.AgentFields.push_back(PublisherKeyField(der));
    if (hasDownloadRecord) {
        request.DownloadFields.resize(kPublisherKeyField);
        request.DownloadFields.push_back(PublisherKeyField(der));
    }
    std::printf("publisher key %s: publish FILE.sig beside each file the agent%s fetches (vpack sign)\n",
                KeyFingerprint(der).c_str(), hasDownloadRecord ? " or the web launcher" : "");
    return std::string();
}

// Prints the message on standard error under the command's name and gives the exit code of a
// failed build.
int Fail(const std::string& message) {
    std::fprintf(stderr, "vpack build: %s\n", message.c_str());
    return kExitProblem;
}

// Errors of remove are ignored: it only clears the files of a failed build.
void RemoveFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) std::remove(path.c_str());
}

// Used for printing sizes and for the size recorded in a web launcher's download record.
int64_t FileSize(const std::string& path) {
    return InputFile(path).Size();
}

// The package as one file, or as a volume set when a volume size is given.
struct WrittenPackage {
    // Empty when the write worked.
    std::string Error;
    // The files written, first volume first; for a single file, filled only on success.
    std::vector<std::string> Paths;
    // With volumes this can exceed the file count, since a file crossing a volume's end is cut
    // into pieces.
    uint32_t RecordCount = 0;
};

// volumeSize 0 writes one file at path with one record per packed file.
WrittenPackage WritePackageFiles(const PackageLayout& layout, const std::string& path, int64_t volumeSize) {
    WrittenPackage written;
    if (volumeSize > 0) {
        VolumeSetResult set = WriteVolumeSet(layout, path, volumeSize);
        written.Error = set.Error;
        written.Paths = set.Paths;
        written.RecordCount = set.RecordCount;
        return written;
    }
    written.Error = WritePackage(layout, path);
    if (written.Error.empty()) written.Paths.push_back(path);
    written.RecordCount = static_cast<uint32_t>(layout.Files.size());
    return written;
}

void PrintPackageFiles(const PackageLayout& layout, const WrittenPackage& written) {
    std::string files = IntText(static_cast<int64_t>(layout.Files.size()));
    // The short line is printed only for one file holding one record per packed file; otherwise,
    // say 3 files in 4 records over 2 volumes, each volume is listed with its size.
    if (written.Paths.size() == 1 && written.RecordCount == layout.Files.size()) {
        std::printf("%s: %s files packed\n", written.Paths.front().c_str(), files.c_str());
        return;
    }
    std::printf("%s: %s files packed in %s records, %s volume(s):\n", written.Paths.front().c_str(), files.c_str(),
                IntText(written.RecordCount).c_str(), IntText(static_cast<int64_t>(written.Paths.size())).c_str());
    for (const std::string& path : written.Paths)
        std::printf("  %s (%s bytes)\n", path.c_str(), IntText(FileSize(path)).c_str());
}

// The launcher's own file when the package lies elsewhere: its image, header blocks and
// trailer, which is all a launcher reads of itself before it relaunches or downloads.
PackageLayout LauncherOnly(const PackageLayout& layout) {
    // A copy that keeps the stub, header blocks and trailer but no files.
    PackageLayout launcher = layout;
    launcher.Files.clear();
    // With no records the launcher does not go on in another volume, so the flag is cleared even
    // when the layout had it.
    launcher.Options &= static_cast<uint8_t>(~kOptContinuesOnNextVolume);
    return launcher;
}

// OUTPUT relaunches from the work folder and its copy reads OUTPUT.001. OUTPUT holds no
// records, so the copy the launcher makes of itself in the temporary folder stays small.
int WriteRelaunchingSetup(const BuildRequest& request, std::vector<std::string>& outputs) {
    // Two copies of the layout are written: the volumes without kOptCopyToTempFirst, and the
    // launcher with it but without files.
    PackageLayout volumes = request.Layout;
    volumes.Options &= static_cast<uint8_t>(~kOptCopyToTempFirst);  // the volumes are read, never relaunched
    // Per the help text this is OUTPUT.001; with --volume-size the further volumes follow as .002
    // and on.
    WrittenPackage written = WritePackageFiles(volumes, RelaunchFirstVolume(request.Output), request.VolumeSize);
    if (!written.Error.empty()) return Fail(written.Error);
    // The launcher is written after the volumes, so when it fails the volumes just written are
    // removed too.
    std::string error = WritePackage(LauncherOnly(request.Layout), request.Output);
    if (!error.empty()) {
        RemoveFiles(written.Paths);
        return Fail(error);
    }
    outputs = written.Paths;
    // The launcher goes first in outputs; SignPrograms signs request.Output and, on failure,
    // removes every path listed here.
    outputs.insert(outputs.begin(), request.Output);
    std::printf("%s: the launcher; its relaunched copy reads the package from %s\n", request.Output.c_str(),
                written.Paths.front().c_str());
    PrintPackageFiles(volumes, written);
    return kExitOk;
}

// The package file to upload and the web launcher that fetches it, both with one token.
int WriteWebSetup(const BuildRequest& request, std::vector<std::string>& outputs) {
    // The package file is written first, because the launcher's download record holds its real
    // size.
    const std::string& name = request.DownloadFields[kFieldPackageFile];
    const std::string packagePath = PackageFileBeside(request.Output, name);
    // A given token is used as it is; a random one is printed at the end, since only that build of
    // the package is taken by the launcher.
    const std::string token = request.HasDownloadToken ? request.DownloadToken : RandomToken();
    std::vector<std::string> fields = request.DownloadFields;
    fields[kFieldUrl] = request.WebUrl;
    // Only the scrambled token goes into the records; the clear token is printed.
    fields[kFieldToken] = ScrambleToken(token);

    PackageLayout package = request.Layout;
    package.DownloadPackage = 0;  // it is the package: run on its own it extracts itself
    package.AskBeforeDownload = 0;
    package.DownloadRecord = RecordOf(fields);  // its own size it cannot know; the launcher holds it
    package.HasDownloadRecord = true;
    // This package's download record names the URL, file and token, but its size field stays
    // empty, since CheckWebRequest keeps --package-size out.
    std::string error = WritePackage(package, packagePath);
    if (!error.empty()) return Fail(error);

    // The size is read back from the written file, so the launcher's record matches the file to be
    // uploaded.
    const int64_t size = FileSize(packagePath);
    fields[kFieldPackageSize] = IntText(size);
    // LauncherOnly drops the files, so the web launcher carries only its stub, header blocks and
    // trailer.
    PackageLayout launcher = LauncherOnly(request.Layout);
    launcher.DownloadPackage = 1;
    launcher.DownloadRecord = RecordOf(fields);
    launcher.HasDownloadRecord = true;
    error = WritePackage(launcher, request.Output);
    if (!error.empty()) {
        // When the launcher cannot be written, the package file is removed as well, so no half web
        // setup is left.
        RemoveFiles({packagePath});
        return Fail(error);
    }
    // The package file comes last; SignPrograms takes outputs.back() as the second program of a
    // web build.
    outputs = {request.Output, packagePath};
    std::printf("%s: %s files packed, %s bytes: upload it as %s/%s\n", packagePath.c_str(),
                IntText(static_cast<int64_t>(package.Files.size())).c_str(), IntText(size).c_str(),
                request.WebUrl.c_str(), name.c_str());
    std::printf("%s: the web launcher (%s bytes); it fetches %s/%s\n", request.Output.c_str(),
                IntText(FileSize(request.Output)).c_str(), request.WebUrl.c_str(), name.c_str());
    std::printf("download token%s: %s\n", request.HasDownloadToken ? "" : ", random (--download-token=TEXT chooses one)",
                Printable(token).c_str());
    return kExitOk;
}

}  // namespace

// Authenticode signatures of the programs written: the setup (the first volume of a set, the
// launcher of a relaunching setup) and, for a web setup, the web launcher and its package file.
// A setup that was asked to be signed and could not be is not left behind unsigned.
int SignPrograms(const BuildRequest& request, const std::vector<std::string>& outputs) {
    // request.Output is the setup, the launcher of a relaunching setup or the web launcher; for a
    // volume set it is also volume 1, which the help text places at OUTPUT.
    std::vector<std::string> programs = {request.Output};
    // For a web build outputs.back() is the package file, as WriteWebSetup orders it.
    if (request.Web) programs.push_back(outputs.back());
    for (const std::string& program : programs) {
        std::string error;
        // A failure removes every output, any program already signed in this loop included.
        if (!SignWithAuthenticode(program, request.SignWith, request.SignPasswordFile, error)) {
            RemoveFiles(outputs);
            return Fail(error + "; nothing was kept");
        }
        std::printf("%s: signed with %s\n", program.c_str(), request.SignWith.c_str());
    }
    return kExitOk;
}

// Parses the request, fills the layout, adds the input files, writes the kind of setup asked for,
// and signs the programs last.
int RunBuild(int argc, char** argv) {
    BuildRequest request;
    int early = ParseArguments(argc, argv, request);
    // ParseArguments returns -1 to go on; anything else is the exit code of help or of a usage
    // error.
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
    // Scrambled for the download record of a non-web build; WriteWebSetup scrambles the clear
    // token again for its own copy of the fields.
    if (request.HasDownloadToken) request.DownloadFields[kFieldToken] = ScrambleToken(request.DownloadToken);
    // Done before the records are built, since the key goes in as an extra field of both.
    if (!request.PublisherKey.empty()) {
        std::string error = AddPublisherKey(request);
        if (!error.empty()) return Fail(error);
    }
    layout.AgentRecord = RecordOf(request.AgentFields);
    layout.DownloadRecord = RecordOf(request.DownloadFields);
    // A download record exists only when some download field was set; a publisher key alone does
    // not make one, as AddPublisherKey extends the download fields only when they already form a
    // record.
    layout.HasDownloadRecord = !layout.DownloadRecord.empty();

    // Inputs go in command-line order, each folder's files in name order.
    for (const std::string& input : request.Inputs) {
        std::string error = AddInput(input, layout.Files);
        if (!error.empty()) return Fail(error);
    }
    if (!request.RunName.empty()) {
        // The run file is matched by name ignoring case; when two packed files share that name,
        // only the first is marked.
        auto run = std::find_if(layout.Files.begin(), layout.Files.end(),
                                [&](const PackageFileEntry& e) { return SameTextCI(e.Name, request.RunName); });
        if (run == layout.Files.end()) return Fail("--run names no packed file: " + request.RunName);
        run->IsRunFile = true;
        run->RunArguments = request.RunArguments;
    }
    std::vector<std::string> outputs;
    int code = kExitOk;
    // --web comes first; CheckWebRequest already refuses it together with --copy-to-temp-first, so
    // at most one of the first two branches applies.
    if (request.Web) {
        code = WriteWebSetup(request, outputs);
    } else if (layout.Options & kOptCopyToTempFirst) {
        code = WriteRelaunchingSetup(request, outputs);
    } else {
        WrittenPackage written = WritePackageFiles(layout, request.Output, request.VolumeSize);
        // Returns before any signing is tried.
        if (!written.Error.empty()) return Fail(written.Error);
        PrintPackageFiles(layout, written);
        outputs = written.Paths;
    }
    // Signing runs only after every file was written without error.
    if (code != kExitOk || request.SignWith.empty()) return code;
    return SignPrograms(request, outputs);
}
