// vpack verify: signature, checksum and structure of a package.
#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "foundation/binary_file.h"
#include "foundation/text_utils.h"
#include "package/package_report.h"
#include "package/publisher_key.h"
#include "package/signature_check.h"

namespace {

const char kHelp[] =
    "Usage: vpack verify PACKAGE\n"
    "       vpack verify --key PUBLIC FILE\n"
    "\n"
    "Checks the signature, the checksum and the structure (end marker, header blocks,\n"
    "record framing, compressed streams, names, record count). Prints each problem and\n"
    "exits with 1 when there is any, 0 when the package is sound. Given the first volume\n"
    "of a volume set, checks every volume the set continues on, each with its own\n"
    "signature and checksum, and the record count across them. Given a launcher built with\n"
    "--copy-to-temp-first, checks it and the package its relaunched copy reads beside it\n"
    "(PACKAGE.001 and its further volumes).\n"
    "\n"
    "With --key, checks instead that FILE.sig is the signature of FILE made with the private\n"
    "key of PUBLIC (as 'vpack sign' writes it), the check the update agent and the web\n"
    "launcher make before they use a file they fetched.\n"
    "\n"
    "      --key=FILE   the publisher's public key (PEM, as 'vpack key --new' writes it)\n";

// Reads the public key, then FILE plus the signature suffix, then checks the signature. Each
// failure prints its reason and returns kExitProblem.
int VerifySignature(const std::string& keyPath, const std::string& path) {
    std::string key, error, signature;
    if (!ReadPublicKeyFile(keyPath, key, error)) {
        std::fprintf(stderr, "vpack verify: %s\n", error.c_str());
        return kExitProblem;
    }
    const std::string signaturePath = path + kSignatureSuffix;
    // A missing or unreadable .sig is reported apart from a signature that does not verify.
    if (!ReadWholeFile(signaturePath, signature)) {
        std::fprintf(stderr, "vpack verify: %s: no signature (cannot read %s)\n", path.c_str(), signaturePath.c_str());
        return kExitProblem;
    }
    if (!FileSignatureValid(key, path, signature, error)) {
        // The fingerprint is printed on failure too, so the key actually used can be compared with
        // the expected one.
        std::fprintf(stderr, "vpack verify: %s: %s (key %s)\n", path.c_str(), error.c_str(), KeyFingerprint(key).c_str());
        return kExitProblem;
    }
    std::printf("%s: signature ok, key %s\n", path.c_str(), KeyFingerprint(key).c_str());
    return kExitOk;
}

int VerifyPackage(const char* path) {
    SetupCheck check = VerifySetup(path);
    // Every problem VerifySetup collected is printed before the kExitProblem return.
    for (const std::string& problem : check.Problems)
        std::fprintf(stderr, "vpack verify: %s: %s\n", path, problem.c_str());
    if (!check.Problems.empty()) return kExitProblem;
    // The note names what was checked besides the file. A different PackagePath with 3 volumes
    // prints "ok (package in X, 3 volumes)"; the same path with one volume prints just "ok".
    std::string where = check.PackagePath == path ? "" : "package in " + check.PackagePath;
    if (check.Volumes > 1) where += (where.empty() ? "" : ", ") + IntText(check.Volumes) + " volumes";
    std::printf("%s: ok%s\n", path, where.empty() ? "" : (" (" + where + ")").c_str());
    return kExitOk;
}

}  // namespace

int RunVerify(int argc, char** argv) {
    std::string keyPath;
    const int early = ParseKeyOption("verify", kHelp, argc, argv, keyPath);
    if (early >= 0) return early;
    // Exactly one non-option argument is required in both modes. Only the message differs.
    if (argc - optind != 1) return UsageError("verify", keyPath.empty() ? "give exactly one package file" : "give exactly one file");
    // Giving --key switches from checking the package to checking a detached signature.
    return keyPath.empty() ? VerifyPackage(argv[optind]) : VerifySignature(keyPath, argv[optind]);
}
