/*
 * Signs a program by running osslsigncode on it, which writes the signed result to
 * PROGRAM.signing; that copy is then renamed over the program. The program is replaced only after
 * signing succeeded, and each failure path removes the temporary copy and fills error.
 */
#include "authenticode.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its arguments as they are (no shell sees them); its exit code, or -1.
int RunProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // argv holds pointers into the strings of arguments, a by-value parameter that lives until the
    // call returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A child that ends by a signal rather than by exiting yields -1, just like a failed start.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

bool SignWithAuthenticode(const std::string& program, const std::string& pkcs12, const std::string& passwordFile,
                          std::string& error) {
    if (access(pkcs12.c_str(), R_OK) != 0) {
        error = "cannot read the certificate file " + pkcs12;
        return false;
    }
    if (!passwordFile.empty() && access(passwordFile.c_str(), R_OK) != 0) {
        error = "cannot read the password file " + passwordFile;
        return false;
    }
    const std::string signedCopy = program + ".signing";
    std::vector<std::string> arguments = {"osslsigncode", "sign", "-pkcs12", pkcs12};
    if (!passwordFile.empty()) arguments.insert(arguments.end(), {"-readpass", passwordFile});
    arguments.insert(arguments.end(), {"-in", program, "-out", signedCopy});
    const int code = RunProgram(arguments);
    if (code != 0) {
        std::remove(signedCopy.c_str());
        error = code < 0 ? "cannot run osslsigncode (install it: apt install osslsigncode)"
                         : "osslsigncode could not sign " + program + " (exit code " + std::to_string(code) + ")";
        return false;
    }
    // rename replaces the program in one step, so when it fails the unsigned program is left as it
    // was.
    if (std::rename(signedCopy.c_str(), program.c_str()) != 0) {
        std::remove(signedCopy.c_str());
        error = "cannot replace " + program + " with its signed copy";
        return false;
    }
    return true;
}
