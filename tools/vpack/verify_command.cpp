// vpack verify: signature, checksum and structure of a package.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "package/package_report.h"

namespace {

const char kHelp[] =
    "Usage: vpack verify PACKAGE\n"
    "\n"
    "Checks the signature, the checksum and the structure (end marker, header blocks,\n"
    "record framing, compressed streams, names, record count). Prints each problem and\n"
    "exits with 1 when there is any, 0 when the package is sound.\n";

}  // namespace

int RunVerify(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kHelp, stdout);
        return kExitOk;
    }
    if (argc != 2) return UsageError("verify", "give exactly one package file");
    std::vector<std::string> problems = VerifyPackage(argv[1]);
    for (const std::string& problem : problems) std::fprintf(stderr, "vpack verify: %s: %s\n", argv[1], problem.c_str());
    if (!problems.empty()) return kExitProblem;
    std::printf("%s: ok\n", argv[1]);
    return kExitOk;
}
