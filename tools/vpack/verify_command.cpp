// vpack verify: signature, checksum and structure of a package.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "foundation/text_utils.h"
#include "package/package_report.h"

namespace {

const char kHelp[] =
    "Usage: vpack verify PACKAGE\n"
    "\n"
    "Checks the signature, the checksum and the structure (end marker, header blocks,\n"
    "record framing, compressed streams, names, record count). Prints each problem and\n"
    "exits with 1 when there is any, 0 when the package is sound. Given the first volume\n"
    "of a volume set, checks every volume the set continues on, each with its own\n"
    "signature and checksum, and the record count across them. Given a launcher built with\n"
    "--copy-to-temp-first, checks it and the package its relaunched copy reads beside it\n"
    "(PACKAGE.001 and its further volumes).\n";

}  // namespace

int RunVerify(int argc, char** argv) {
    int early = OnePackageArgument("verify", kHelp, argc, argv);
    if (early >= 0) return early;
    SetupCheck check = VerifySetup(argv[1]);
    for (const std::string& problem : check.Problems)
        std::fprintf(stderr, "vpack verify: %s: %s\n", argv[1], problem.c_str());
    if (!check.Problems.empty()) return kExitProblem;
    std::string where = check.PackagePath == argv[1] ? "" : "package in " + check.PackagePath;
    if (check.Volumes > 1) where += (where.empty() ? "" : ", ") + IntText(check.Volumes) + " volumes";
    std::printf("%s: ok%s\n", argv[1], where.empty() ? "" : (" (" + where + ")").c_str());
    return kExitOk;
}
