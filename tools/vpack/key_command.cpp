// vpack key: a new publisher key pair.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "commands.h"
#include "key_maker.h"
#include "package/publisher_key.h"
#include "package/rsa_key_der.h"

namespace {

const char kHelp[] =
    "Usage: vpack key --new NAME [--bits=N]\n"
    "\n"
    "Makes a publisher key pair: NAME.key, the private key (RSA, PEM \"RSA PRIVATE KEY\"),\n"
    "readable by its owner only, and NAME.pub, its public key (PEM \"PUBLIC KEY\").\n"
    "Existing files are never replaced. Give NAME.pub to 'vpack build --publisher-key' and\n"
    "sign what you publish with 'vpack sign --key NAME.key'. Keep NAME.key off the servers.\n"
    "\n"
    "      --new=NAME   the two files' name without extension\n"
    "      --bits=N     key size, 2048 to 16384 (default 3072)\n";

// Long-only options get ids from 1000 up, so they cannot clash with a short option's character;
// kBits is 1001.
enum { kNew = 1000, kBits };
const option kOptions[] = {
    {"new", required_argument, nullptr, kNew},
    {"bits", required_argument, nullptr, kBits},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Creates the file, never over an existing one; a private key is made readable by its owner
// alone before a byte of it is written.
bool WriteNewFile(const std::string& path, const std::string& contents, bool ownerOnly, std::string& error) {
#ifdef _WIN32
    // O_EXCL makes open fail with EEXIST when the path exists, so no file is ever replaced.
    // O_BINARY keeps the bytes untranslated.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
    const int mode = _S_IREAD | _S_IWRITE;
    (void)ownerOnly;  // Windows keeps who may read a file in its access list, not in mode bits
#else
    const int flags = O_WRONLY | O_CREAT | O_EXCL;
    // The mode applies as the file is created, so a private key never exists with wider bits. The
    // umask can narrow it further but never widen it.
    const int mode = ownerOnly ? 0600 : 0644;
#endif
    const int fd = open(path.c_str(), flags, mode);
    if (fd < 0) {
        error = errno == EEXIST ? path + " exists already; it is not replaced" : "cannot create " + path;
        return false;
    }
    // A short write counts as a failure. The file is then removed so no partial key stays on disk.
    const bool written = write(fd, contents.data(), static_cast<unsigned>(contents.size())) ==
                         static_cast<int>(contents.size());
    if (close(fd) != 0 || !written) {
        std::remove(path.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

// Checks --new and --bits, makes the key, then writes NAME.key and NAME.pub through WriteNewFile.
// It prints both paths with the public key's fingerprint. A failure in making or writing gives 1
// and leaves no file behind.
int RunKey(int argc, char** argv) {
    std::string name;
    int bits = 3072;
    optind = 0;
    opterr = 0;
    int id;
    // The leading ':' makes a missing option value return ':' instead of '?', which CommonOption
    // reports as a usage error.
    while ((id = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
        switch (id) {
        case kNew: name = optarg; break;
        // --bits goes through ParseByteSize, so "4K" gives 4096. A bad value gives -1, which the
        // range check below refuses.
        case kBits: bits = static_cast<int>(ParseByteSize(optarg)); break;
        default: return CommonOption("key", id, argv, kHelp);
        }
    }
    // Any argument left after the options is refused.
    if (optind != argc) return UsageError("key", "give the key's NAME with --new and nothing else");
    if (name.empty()) return UsageError("key", "--new NAME is needed");
    // For example, 3072 = 48 × 64 passes, while 3000 fails because 3000 % 64 = 56.
    if (bits < kMinimumKeyBits || bits > kMaximumKeyBits || bits % 64 != 0)
        return UsageError("key", "--bits must be a multiple of 64 from 2048 to 16384");

    RsaPrivateKey key;
    std::string error;
    const std::string privatePath = name + ".key", publicPath = name + ".pub";
    if (!NewRsaKey(bits, key, error)) {
        std::fprintf(stderr, "vpack key: %s\n", error.c_str());
        return kExitProblem;
    }
    // The public key's DER is built once. It is written as PEM and fingerprinted for the final
    // message.
    const std::string der = EncodeRsaPublicKey({key.Modulus, key.PublicExponent});
    // The private key is written first, in owner-only mode.
    if (!WriteNewFile(privatePath, PemOf("RSA PRIVATE KEY", EncodeRsaPrivateKey(key)), true, error)) {
        std::fprintf(stderr, "vpack key: %s\n", error.c_str());
        return kExitProblem;
    }
    if (!WriteNewFile(publicPath, PemOf("PUBLIC KEY", der), false, error)) {
        std::remove(privatePath.c_str());  // half a pair is of no use
        std::fprintf(stderr, "vpack key: %s\n", error.c_str());
        return kExitProblem;
    }
    std::printf("%s: private key, RSA %d bits: keep it to yourself, never publish it\n", privatePath.c_str(), bits);
    std::printf("%s: public key %s: give it to vpack build --publisher-key\n", publicPath.c_str(),
                KeyFingerprint(der).c_str());
    return kExitOk;
}
