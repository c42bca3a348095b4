// vpack extract: unpacks a package (and its further volumes) into a folder.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "package/extract_package.h"
#include "package/package_description.h"
#include "package/package_report.h"
#include "terminal_host.h"

namespace {

const char kHelp[] =
    "Usage: vpack extract [OPTIONS] PACKAGE DIR\n"
    "\n"
    "Writes every file of the package into DIR (made when missing), reading the further\n"
    "volumes PACKAGE.002, PACKAGE.003, ... (a final .001 is dropped first) and asking on the\n"
    "terminal for a volume that is not there. Given a launcher built with\n"
    "--copy-to-temp-first, reads the package its relaunched copy reads: PACKAGE.001 beside it.\n"
    "\n"
    "  -a, --agent=NAME     also write the update-agent copy of an executable package as NAME\n"
    "  -f, --force-prompt   ask for every further volume, even when its file is there\n"
    "  -m, --max-size=BYTES stop before writing more than BYTES in all (K, M or G may\n"
    "                       follow the number); what was written stays\n"
    "  -v, --verbose        print the extraction's trace lines\n"
    "\n"
    "A file already in DIR under a record's name is replaced; links in DIR are never\n"
    "written through. Prints the program the launcher would start. Exits with 1 when the\n"
    "file holds no package, a volume holds none, a checksum fails, a record is damaged, a\n"
    "file cannot be written, the size limit is reached or a volume request is declined.\n";

// This text is passed unchanged as request.DiskPrompt, together with the button texts and caption
// set below.
constexpr char kDiskPrompt[] = "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue";

}  // namespace

// Reads the options into an ExtractRequest and checks the package path, following a relaunching
// launcher to its .001 file. It then runs ExtractPackageOrDamage with a TerminalHost and turns the
// result into messages. Exits with 2 for wrong usage, 1 for any problem and 0 otherwise.
int RunExtract(int argc, char** argv) {
    static const option kOptions[] = {{"agent", required_argument, nullptr, 'a'},
                                      {"force-prompt", no_argument, nullptr, 'f'},
                                      {"max-size", required_argument, nullptr, 'm'},
                                      {"verbose", no_argument, nullptr, 'v'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    ExtractRequest request;
    bool verbose = false;
    // Setting optind to 0 makes getopt_long start a fresh scan. opterr = 0 silences its own
    // messages, so unknown options reach the default case instead.
    optind = 0;
    opterr = 0;
    int option;
    // The leading '+' stops at the first non-option. Options must therefore come before PACKAGE
    // and DIR, and what follows is left as arguments.
    while ((option = getopt_long(argc, argv, "+a:fm:vh", kOptions, nullptr)) != -1) {
        switch (option) {
        case 'a': request.AgentFileName = optarg; break;
        case 'f': request.ForcePrompt = true; break;
        case 'm':
            // ParseByteSize gives -1 for bad text, so "-m 0", "-m 5X" and overflowing sizes are
            // all refused here. "64K" becomes 65536.
            request.MaxBytes = ParseByteSize(optarg);
            if (request.MaxBytes <= 0)
                return UsageError("extract", "the size limit must be a whole number of bytes, optionally with K, M or G");
            break;
        case 'v': verbose = true; break;
        case 'h': std::fputs(kHelp, stdout); return kExitOk;
        // Any other return lands here, including '?' for an option missing its value. argv[optind
        // - 1] names the word getopt_long last consumed.
        default: return UsageError("extract", ("unknown option '" + std::string(argv[optind - 1]) + "'").c_str());
        }
    }
    // Exactly two arguments must remain: the package and the target folder.
    if (argc - optind != 2) return UsageError("extract", "give a package and a folder");
    const std::string given = argv[optind];
    request.TargetFolder = argv[optind + 1];
    request.ButtonTexts = "&OK|&Cancel";
    request.DiskCaption = "Attention";
    request.DiskPrompt = kDiskPrompt;

    // The host is given stderr only when stderr is a terminal, and nullptr otherwise. Trace lines
    // are on only with -v.
    TerminalHost host(isatty(fileno(stderr)) ? stderr : nullptr, stdin, verbose);
    if (!host.PathExists(given)) {
        std::fprintf(stderr, "vpack extract: %s: no such package\n", given.c_str());
        return kExitProblem;
    }
    // For any file that is not such a launcher, the path comes back unchanged. The comparison
    // below relies on that to tell the two cases apart.
    request.PackagePath = ExtractedFirstVolume(given);
    if (request.PackagePath != given) {
        if (!host.PathExists(request.PackagePath)) {
            std::fprintf(stderr, "vpack extract: %s: missing; the launcher relaunches to read its package from it\n",
                         request.PackagePath.c_str());
            return kExitProblem;
        }
        std::printf("%s relaunches from the work folder first; reading its package from %s\n", given.c_str(),
                    request.PackagePath.c_str());
    }
    std::string damage;
    ExtractResult result = ExtractPackageOrDamage(request, host, damage);
    // The host's bar is finished before any result message is printed.
    host.FinishBar();
    const char* package = request.PackagePath.c_str();
    // Damage, a missing signature and a failed checksum are checked in this order. Each one
    // returns 1 at once, without the count of written files.
    if (!damage.empty()) {
        std::fprintf(stderr, "vpack extract: %s: damaged record: %s\n", package, Printable(damage).c_str());
        return kExitProblem;
    }
    if (!result.PackageFound) {
        std::fprintf(stderr, "vpack extract: %s: no package found (the file has no package signature)\n", package);
        return kExitProblem;
    }
    if (!result.ChecksumOk) {
        std::fprintf(stderr, "vpack extract: %s: checksum mismatch\n", package);
        return kExitProblem;
    }
    // From here on, problems are collected rather than returned. The written count and the program
    // name are still printed, except after a declined volume.
    bool problem = result.FilesFailed > 0;
    // SkippedVolumes holds volume numbers. VolumePath turns each one into the file name reported.
    for (int volume : result.SkippedVolumes) {
        std::fprintf(stderr, "vpack extract: %s: holds no package (no signature); its records were skipped\n",
                     VolumePath(request.PackagePath, volume).c_str());
        problem = true;
    }
    if (!result.AgentCopyError.empty()) {
        std::fprintf(stderr, "vpack extract: update agent not written: %s\n", Printable(result.AgentCopyError).c_str());
        problem = true;
    }
    // A declined volume ends the run before the summary lines.
    if (result.Declined) {
        std::fprintf(stderr, "vpack extract: a volume was not supplied; extraction ended\n");
        return kExitProblem;
    }
    if (result.SizeLimitReached) {
        std::fprintf(stderr, "vpack extract: stopped at the size limit of %lld bytes; what was written stays\n",
                     static_cast<long long>(request.MaxBytes));
        problem = true;
    }
    std::printf("%d file records written to %s\n", result.FilesWritten, request.TargetFolder.c_str());
    // The program name is printed only when the extraction reported one.
    if (!result.RunName.empty()) std::printf("program to start: %s\n", Printable(result.RunName).c_str());
    return problem ? kExitProblem : kExitOk;
}
