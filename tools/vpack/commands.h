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
// For a command that takes one package and no options: -1 to go on with argv[1]; otherwise the
// exit code, after the help or a usage error.
int OnePackageArgument(const char* command, const char* help, int argc, char** argv);

// "1457664", "64K", "700M", "2G" (binary multiples); -1 when the text is no size.
int64_t ParseByteSize(const std::string& text);
