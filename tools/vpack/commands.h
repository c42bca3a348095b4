// The subcommands of vpack. Each takes its own argv (argv[0] is the subcommand's name) and
// returns the exit code: 0 ok, 1 a problem was found, 2 wrong usage.
#pragma once
#include <cstdint>
#include <string>

constexpr int kExitOk = 0;
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

int RunBuild(int argc, char** argv);
int RunList(int argc, char** argv);
int RunVerify(int argc, char** argv);
int RunExtract(int argc, char** argv);
int RunKey(int argc, char** argv);
int RunSign(int argc, char** argv);

// Reports a usage error on stderr with a pointer to --help; returns kExitUsage.
int UsageError(const char* command, const char* message);
// What getopt_long returned that no command handles itself: -h prints the help (kExitOk), a
// missing value or an unknown option is a usage error. Returns the exit code.
int CommonOption(const char* command, int id, char** argv, const char* help);
// For sign and verify, whose one option is --key=FILE: -1 to go on with the arguments from
// optind, else the exit code after the help or a usage error.
int ParseKeyOption(const char* command, const char* help, int argc, char** argv, std::string& keyPath);
// For a command that takes one package and no options: -1 to go on with argv[1]; otherwise the
// exit code, after the help or a usage error.
int OnePackageArgument(const char* command, const char* help, int argc, char** argv);

// "1457664", "64K", "700M", "2G" (binary multiples); -1 when the text is no size.
int64_t ParseByteSize(const std::string& text);
