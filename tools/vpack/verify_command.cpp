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
    "exits with 1 when there is any, 0 when the package is sound. Given the first volume\n"
    "of a volume set, checks every volume the set continues on, each with its own\n"
    "signature and checksum, and the record count across them.\n";

}  // namespace

int RunVerify(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kHelp, stdout);
        return kExitOk;
    }
    if (argc != 2) return UsageError("verify", "give exactly one package file");
    int volumes = 0;
    std::vector<std::string> problems = VerifyPackage(argv[1], &volumes);
    for (const std::string& problem : problems) std::fprintf(stderr, "vpack verify: %s: %s\n", argv[1], problem.c_str());
    if (!problems.empty()) return kExitProblem;
    if (volumes > 1)
        std::printf("%s: ok (%d volumes)\n", argv[1], volumes);
    else
        std::printf("%s: ok\n", argv[1]);
    return kExitOk;
}
