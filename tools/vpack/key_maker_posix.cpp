/*
 * Makes and uses publisher keys through OpenSSL's libcrypto. NewRsaKey has EVP_RSA_gen make the
 * key, serializes it to DER with i2d_PrivateKey and parses that into an RsaPrivateKey. SignFile
 * goes the other way: it re-encodes the struct to DER, loads it with d2i_PrivateKey and streams
 * the file through an EVP SHA-256 signing context. The deleters free the EVP objects on every
 * return path.
 */
#include "key_maker.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

#include "foundation/binary_file.h"
#include "package/rsa_key_der.h"

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using OwnedKey = std::unique_ptr<EVP_PKEY, KeyFree>;

}  // namespace

bool NewRsaKey(int bits, RsaPrivateKey& key, std::string& error) {
    OwnedKey made(EVP_RSA_gen(static_cast<unsigned>(bits)));
    unsigned char* der = nullptr;
    // With der null, i2d_PrivateKey allocates the buffer itself. It is copied into bytes and
    // released with OPENSSL_free.
    const int length = made ? i2d_PrivateKey(made.get(), &der) : -1;
    if (length <= 0) {
        error = "libcrypto could not make an RSA key";
        return false;
    }
    const std::string bytes(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    if (ParseRsaPrivateKey(bytes, key)) return true;
    error = "libcrypto made a key in an unknown form";
    return false;
}

bool SignFile(const RsaPrivateKey& key, const std::string& path, std::string& signature, std::string& error) {
    const std::string der = EncodeRsaPrivateKey(key);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(der.data());
    OwnedKey loaded(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &bytes, static_cast<long>(der.size())));
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    // A failed load, a failed context allocation or a refused init all give the same error.
    if (!loaded || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, loaded.get()) != 1) {
        error = "libcrypto refuses the private key";
        return false;
    }
    const bool read = ReadFileInPieces(path, [&](const unsigned char* piece, size_t size) {
        return EVP_DigestSignUpdate(context.get(), piece, size) == 1;
    });
    if (!read) {
        error = "cannot read " + path;
        return false;
    }
    size_t length = 0;
    // This first call, with a null buffer, only reports the largest signature length. The second
    // call writes the signature and sets the real length, hence the resize.
    if (EVP_DigestSignFinal(context.get(), nullptr, &length) != 1) {
        error = "libcrypto cannot sign";
        return false;
    }
    signature.assign(length, '\0');
    if (EVP_DigestSignFinal(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length) != 1) {
        error = "libcrypto cannot sign";
        return false;
    }
    signature.resize(length);
    return true;
}
