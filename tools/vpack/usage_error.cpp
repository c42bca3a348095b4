#include <cstdio>

#include "commands.h"

int UsageError(const char* command, const char* message) {
    std::fprintf(stderr, "vpack %s: %s\nTry 'vpack %s --help'.\n", command, message, command);
    return kExitUsage;
}
