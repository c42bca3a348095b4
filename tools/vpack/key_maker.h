// What only the publisher does with a key: making a key pair and signing files. Natively through
// OpenSSL's libcrypto, in vpack.exe through the system's CryptoAPI.
#pragma once
#include <string>

struct RsaPrivateKey;

// A new RSA key of the given size with the public exponent 65537.
bool NewRsaKey(int bits, RsaPrivateKey& key, std::string& error);
// The RSA PKCS #1 v1.5 signature of the SHA-256 digest of the file, most significant byte first.
bool SignFile(const RsaPrivateKey& key, const std::string& path, std::string& signature, std::string& error);
