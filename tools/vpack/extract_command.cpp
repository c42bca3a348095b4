// vpack extract: unpacks a package (and its further volumes) into a folder.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "package/extract_package.h"
#include "terminal_host.h"

namespace {

const char kHelp[] =
    "Usage: vpack extract [OPTIONS] PACKAGE DIR\n"
    "\n"
    "Writes every file of the package into DIR (made when missing), reading the further\n"
    "volumes PACKAGE.002, PACKAGE.003, ... (a final .001 is dropped first) and asking on the\n"
    "terminal for a volume that is not there.\n"
    "\n"
    "  -a, --agent=NAME     also write the update-agent copy of an executable package as NAME\n"
    "  -f, --force-prompt   ask for every further volume, even when its file is there\n"
    "  -v, --verbose        print the extraction's trace lines\n"
    "\n"
    "Prints the program the launcher would start. Exits with 1 when a checksum fails, a\n"
    "record is damaged, a file cannot be written or a volume request is declined.\n";

constexpr char kDiskPrompt[] = "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue";

}  // namespace

int RunExtract(int argc, char** argv) {
    static const option kOptions[] = {{"agent", required_argument, nullptr, 'a'},
                                      {"force-prompt", no_argument, nullptr, 'f'},
                                      {"verbose", no_argument, nullptr, 'v'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    ExtractRequest request;
    bool verbose = false;
    optind = 0;
    opterr = 0;
    int option;
    while ((option = getopt_long(argc, argv, "+a:fvh", kOptions, nullptr)) != -1) {
        switch (option) {
        case 'a': request.AgentFileName = optarg; break;
        case 'f': request.ForcePrompt = true; break;
        case 'v': verbose = true; break;
        case 'h': std::fputs(kHelp, stdout); return kExitOk;
        default: return UsageError("extract", ("unknown option '" + std::string(argv[optind - 1]) + "'").c_str());
        }
    }
    if (argc - optind != 2) return UsageError("extract", "give a package and a folder");
    request.PackagePath = argv[optind];
    request.TargetFolder = argv[optind + 1];
    request.ButtonTexts = "&OK|&Cancel";
    request.DiskCaption = "Attention";
    request.DiskPrompt = kDiskPrompt;

    TerminalHost host(isatty(fileno(stderr)) ? stderr : nullptr, stdin, verbose);
    if (!host.PathExists(request.PackagePath)) {
        std::fprintf(stderr, "vpack extract: %s: no such package\n", request.PackagePath.c_str());
        return kExitProblem;
    }
    std::string damage;
    ExtractResult result = ExtractPackageOrDamage(request, host, damage);
    host.FinishBar();
    if (!damage.empty()) {
        std::fprintf(stderr, "vpack extract: %s: damaged record: %s\n", request.PackagePath.c_str(), damage.c_str());
        return kExitProblem;
    }
    if (!result.ChecksumOk) {
        std::fprintf(stderr, "vpack extract: %s: checksum mismatch\n", request.PackagePath.c_str());
        return kExitProblem;
    }
    if (result.Declined) {
        std::fprintf(stderr, "vpack extract: a volume was not supplied; extraction ended\n");
        return kExitProblem;
    }
    std::printf("%d file records written to %s\n", result.FilesWritten, request.TargetFolder.c_str());
    if (!result.RunName.empty()) std::printf("program to start: %s\n", result.RunName.c_str());
    return result.FilesFailed > 0 ? kExitProblem : kExitOk;
}
