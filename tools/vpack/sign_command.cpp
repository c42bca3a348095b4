// vpack sign: detached signatures of published files with the publisher's private key.
#include <getopt.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "commands.h"
#include "foundation/binary_file.h"
#include "key_maker.h"
#include "package/publisher_key.h"
#include "package/rsa_key_der.h"

namespace {

const char kHelp[] =
    "Usage: vpack sign --key PRIVATE FILE...\n"
    "\n"
    "Writes FILE.sig beside each FILE: the RSA PKCS #1 v1.5 signature of the file's\n"
    "SHA-256 digest, most significant byte first, as long as the key's modulus. Publish each\n"
    "FILE.sig next to its FILE: an update agent or web launcher whose package carries the\n"
    "public key uses a fetched file only when its signature verifies.\n"
    "\n"
    "      --key=FILE   the private key (PEM, as 'vpack key --new' writes it)\n";

// Warns only when any group or other permission bit is set. For example, mode 0644 gives 044 after
// masking, which is non-zero, so a warning prints; 0600 gives none. A failing stat gives no
// warning, and signing goes on in every case.
void WarnWhenOthersCanRead(const std::string& path) {
#ifndef _WIN32
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & 077))
        std::fprintf(stderr, "vpack sign: warning: the private key %s can be read by others; 'chmod 600 %s'\n",
                     path.c_str(), path.c_str());
#else
    (void)path;  // Windows keeps who may read a file in its access list, not in mode bits
#endif
}

}  // namespace

int RunSign(int argc, char** argv) {
    std::string keyPath;
    // ParseKeyOption leaves optind at the first non-option argument, so the files to sign start
    // there.
    const int early = ParseKeyOption("sign", kHelp, argc, argv, keyPath);
    if (early >= 0) return early;
    if (keyPath.empty()) return UsageError("sign", "--key PRIVATE is needed");
    if (optind == argc) return UsageError("sign", "give the files to sign");

    RsaPrivateKey key;
    std::string error;
    // An unreadable key stops the command before any file is touched.
    if (!ReadPrivateKeyFile(keyPath, key, error)) {
        std::fprintf(stderr, "vpack sign: %s\n", error.c_str());
        return kExitProblem;
    }
    WarnWhenOthersCanRead(keyPath);
    // The fingerprint is derived from the public half of the private key, so it can be compared
    // with the one 'vpack verify --key' prints.
    const std::string fingerprint = KeyFingerprint(EncodeRsaPublicKey({key.Modulus, key.PublicExponent}));
    int status = kExitOk;
    // Each file is handled on its own. A failure sets the exit status to kExitProblem, but later
    // files are still signed.
    for (int i = optind; i < argc; ++i) {
        const std::string path = argv[i], signaturePath = path + kSignatureSuffix;
        std::string signature;
        if (!SignFile(key, path, signature, error)) {
            std::fprintf(stderr, "vpack sign: %s\n", error.c_str());
            status = kExitProblem;
            continue;
        }
        OutputFile out(signaturePath);
        if (!out.IsOpen() || !out.Write(signature) || !out.Close()) {
            // A failed open, write or close removes the .sig file, so no partial signature is left
            // beside its file.
            std::remove(signaturePath.c_str());
            std::fprintf(stderr, "vpack sign: cannot write %s\n", signaturePath.c_str());
            status = kExitProblem;
            continue;
        }
        std::printf("%s: signature of %s with key %s\n", signaturePath.c_str(), path.c_str(), fingerprint.c_str());
    }
    return status;
}
