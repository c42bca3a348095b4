/*
 * Verifies a detached RSA signature with libcrypto and keeps its own verify routine.
 * FileSignatureValid and BytesSignatureValid each wrap their source as a feed, and SignatureValid
 * parses the key, streams the fed bytes into a SHA-256 verify context and checks the signature at
 * the end.
 */
#include "package/signature_check.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

#include "foundation/binary_file.h"

namespace {

// Deleters that let unique_ptr release the key and the context on every return path.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

using Consumer = std::function<bool(const unsigned char*, size_t)>;

// feed hands the signed bytes to its consumer and says whether it could hand them all.
bool SignatureValid(const std::string& publicKeyDer, const std::function<bool(const Consumer&)>& feed,
                    const std::string& unreadable, const std::string& signature, std::string& why) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(publicKeyDer.data());
    // Only a DER SubjectPublicKeyInfo whose algorithm is RSA gets past this check.
    std::unique_ptr<EVP_PKEY, KeyFree> key(d2i_PUBKEY(nullptr, &bytes, static_cast<long>(publicKeyDer.size())));
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) {
        why = "the key is no RSA public key";
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    // Verifies with SHA-256 and the key's default padding, which for RSA is PKCS #1 v1.5.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        why = "the key cannot verify";
        return false;
    }
    const bool read = feed([&](const unsigned char* piece, size_t size) {
        return EVP_DigestVerifyUpdate(context.get(), piece, size) == 1;
    });
    // why takes the caller's text for an unreadable source, so a file failure names its path.
    if (!read) {
        why = unreadable;
        return false;
    }
    // Any result other than 1, including an error from a malformed signature, counts as a
    // mismatch.
    if (EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                              signature.size()) == 1)
        return true;
    why = "the signature does not match";
    return false;
}

}  // namespace

bool FileSignatureValid(const std::string& publicKeyDer, const std::string& path, const std::string& signature,
                        std::string& why) {
    return SignatureValid(
        publicKeyDer, [&](const Consumer& consume) { return ReadFileInPieces(path, consume); }, "cannot read " + path,
        signature, why);
}

bool BytesSignatureValid(const std::string& publicKeyDer, const std::string& bytes, const std::string& signature,
                         std::string& why) {
    return SignatureValid(
        publicKeyDer,
        [&](const Consumer& consume) {
            return consume(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        },
        "", signature, why);
}
