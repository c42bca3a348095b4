// Checks a detached signature of a file with the publisher's public key: RSA PKCS #1 v1.5 over
// the SHA-256 digest of the file's bytes, the signature most significant byte first. Natively
// through OpenSSL's libcrypto, on Windows through the system's CryptoAPI, so the launcher carries
// no cryptography of its own.
#pragma once
#include <string>

// True only when the signature verifies; why says what failed otherwise (a file that cannot be
// read, a key the system refuses, a signature that does not match).
bool FileSignatureValid(const std::string& publicKeyDer, const std::string& path, const std::string& signature,
                        std::string& why);
// The same for bytes held in memory.
bool BytesSignatureValid(const std::string& publicKeyDer, const std::string& bytes, const std::string& signature,
                         std::string& why);
