/*
 * Checks an RSA signature over streamed bytes with libcrypto: the DER key is parsed, a SHA-256
 * verify context is set up, the feed pushes each piece into it, and the final call compares the
 * signature.
 */
#include "package/signature_backend.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>


namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

bool SignatureValid(const std::string& publicKeyDer, const SignedBytesFeed& feed, const std::string& unreadable,
                    const std::string& signature, std::string& why) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(publicKeyDer.data());
    // d2i_PUBKEY reads a SubjectPublicKeyInfo; a key of any algorithm other than RSA is refused
    // even when it parses.
    std::unique_ptr<EVP_PKEY, KeyFree> key(d2i_PUBKEY(nullptr, &bytes, static_cast<long>(publicKeyDer.size())));
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) {
        why = "the key is no RSA public key";
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        why = "the key cannot verify";
        return false;
    }
    // Each piece goes into the digest; a failed update makes the consumer return false, so the
    // feed stops.
    const bool read = feed([&](const unsigned char* piece, size_t size) {
        return EVP_DigestVerifyUpdate(context.get(), piece, size) == 1;
    });
    if (!read) {
        why = unreadable;
        return false;
    }
    if (EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                              signature.size()) == 1)
        return true;
    why = "the signature does not match";
    return false;
}
