/*
 * Checks an RSA signature through CryptoAPI: the SubjectPublicKeyInfo DER is decoded and imported
 * into a provider, the fed bytes are hashed with SHA-256, and the hash is verified against the
 * byte-reversed signature.
 */
#include "package/signature_backend.h"

#include <functional>
#include <vector>

#include "foundation/unique_crypt_win32.h"

namespace {

// Frees the buffer that CryptDecodeObjectEx allocates under CRYPT_DECODE_ALLOC_FLAG.
struct LocalMemory {
    void* Pointer = nullptr;
    ~LocalMemory() {
        if (Pointer) LocalFree(Pointer);
    }
};

bool ImportPublicKey(HCRYPTPROV provider, const std::string& der, UniqueCryptKey& key) {
    LocalMemory info;
    DWORD size = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, reinterpret_cast<const BYTE*>(der.data()),
                             static_cast<DWORD>(der.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr, &info.Pointer, &size))
        return false;
    return CryptImportPublicKeyInfo(provider, X509_ASN_ENCODING, static_cast<CERT_PUBLIC_KEY_INFO*>(info.Pointer),
                                    key.Receive()) != FALSE;
}

}  // namespace

bool SignatureValid(const std::string& publicKeyDer, const SignedBytesFeed& feed, const std::string& unreadable,
                    const std::string& signature, std::string& why) {
    // Declared first so it is destroyed last, after the key and the hash that were made from it.
    UniqueCryptProvider provider;
    UniqueCryptKey key;
    UniqueCryptHash hash;
    if (!AcquireRsaAesProvider(provider) || !ImportPublicKey(provider.Get(), publicKeyDer, key)) {
        why = "the system refuses the key";
        return false;
    }
    if (!CryptCreateHash(provider.Get(), kCalgSha256, 0, 0, hash.Receive())) {
        why = "the system offers no SHA-256";
        return false;
    }
    // A failed CryptHashData makes the consumer return false, which stops the feed.
    const bool read = feed([&](const unsigned char* piece, size_t size) {
        return CryptHashData(hash.Get(), piece, static_cast<DWORD>(size), 0) != FALSE;
    });
    if (!read) {
        why = unreadable;
        return false;
    }
    // CryptoAPI keeps signatures least significant byte first.
    std::vector<BYTE> reversed(signature.rbegin(), signature.rend());
    // An empty signature counts as a mismatch without asking the system.
    if (!reversed.empty() &&
        CryptVerifySignatureW(hash.Get(), reversed.data(), static_cast<DWORD>(reversed.size()), key.Get(), nullptr, 0))
        return true;
    why = "the signature does not match";
    return false;
}
