// vpack: builds, lists, verifies and extracts setup packages for the launcher.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

const char kUsage[] =
    "Usage: vpack COMMAND [OPTIONS] ...\n"
    "\n"
    "Builds setup packages for the launcher and inspects them.\n"
    "\n"
    "Commands:\n"
    "  build    append a package of files to the launcher stub\n"
    "  list     show the trailer, header blocks and records of a package\n"
    "  verify   check signature, checksum and structure of a package, or a file's\n"
    "           detached signature with the publisher's public key\n"
    "  extract  unpack a package and its further volumes into a folder\n"
    "  key      make a publisher key pair for signed updates\n"
    "  sign     write detached signatures of files with the publisher's private key\n"
    "\n"
    "Run 'vpack COMMAND --help' for the options of a command.\n"
    "Exit codes: 0 ok, 1 problem found, 2 wrong usage.\n";

}  // namespace

// Each command receives argc - 1 and argv + 1, so it sees its own name as argv[0] and its
// arguments from argv[1] on.
int main(int argc, char** argv) {
    // Without a command, the usage goes to stderr with kExitUsage.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const char* command = argv[1];
    // An explicit help request prints the same usage to stdout and exits with kExitOk.
    if (!std::strcmp(command, "--help") || !std::strcmp(command, "-h")) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (!std::strcmp(command, "build")) return RunBuild(argc - 1, argv + 1);
    if (!std::strcmp(command, "list")) return RunList(argc - 1, argv + 1);
    if (!std::strcmp(command, "verify")) return RunVerify(argc - 1, argv + 1);
    if (!std::strcmp(command, "extract")) return RunExtract(argc - 1, argv + 1);
    if (!std::strcmp(command, "key")) return RunKey(argc - 1, argv + 1);
    if (!std::strcmp(command, "sign")) return RunSign(argc - 1, argv + 1);
    // An unknown command is named and followed by the full usage, then kExitUsage.
    std::fprintf(stderr, "vpack: unknown command '%s'\n\n%s", command, kUsage);
    return kExitUsage;
}
