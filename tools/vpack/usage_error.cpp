#include <cstdio>
#include <cstring>

#include "commands.h"

int UsageError(const char* command, const char* message) {
    std::fprintf(stderr, "vpack %s: %s\nTry 'vpack %s --help'.\n", command, message, command);
    return kExitUsage;
}

int OnePackageArgument(const char* command, const char* help, int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(help, stdout);
        return kExitOk;
    }
    return argc == 2 ? -1 : UsageError(command, "give exactly one package file");
}
