/*
 * Argument helpers shared by the vpack commands. UsageError names the command's help and returns
 * kExitUsage. OnePackageArgument and ParseKeyOption return -1 when the command should go on, or
 * otherwise the exit code to return at once. CommonOption turns getopt_long's help, missing-value
 * and unknown-option results into that code.
 */
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>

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
    // argc == 2 means the command name plus exactly one argument.
    return argc == 2 ? -1 : UsageError(command, "give exactly one package file");
}

int CommonOption(const char* command, int id, char** argv, const char* help) {
    if (id == 'h') {
        std::fputs(help, stdout);
        return kExitOk;
    }
    // Reports the argument getopt_long last stepped past, which holds the option at fault.
    const std::string given = argv[optind - 1];
    return UsageError(command, ((id == ':' ? "option needs a value: " : "unknown option: ") + given).c_str());
}

int ParseKeyOption(const char* command, const char* help, int argc, char** argv, std::string& keyPath) {
    enum { kKey = 1000 };
    static const option kOptions[] = {
        {"key", required_argument, nullptr, kKey},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    optind = 0;  // 0 restarts the parser fully (glibc and MinGW), even after an earlier run
    // getopt_long then prints nothing itself, and the leading ':' in ":h" makes a missing value
    // return ':' rather than '?', so CommonOption can word each case.
    opterr = 0;
    int id;
    while ((id = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
        if (id != kKey) return CommonOption(command, id, argv, help);
        // A repeated --key keeps the last value given.
        keyPath = optarg;
    }
    return -1;
}
