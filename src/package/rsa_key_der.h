// RSA keys in their DER forms: the public key as a SubjectPublicKeyInfo (what "PUBLIC KEY" PEM
// files and the package carry), the private key as PKCS #1 RSAPrivateKey ("RSA PRIVATE KEY").
// Numbers are unsigned, most significant byte first, without leading zero bytes. Only what keys
// need is read: a SEQUENCE of INTEGERs, the algorithm identifier and the BIT STRING around them.
#pragma once
#include <string>

struct RsaPublicKey {
    std::string Modulus, Exponent;
};

struct RsaPrivateKey {
    std::string Modulus, PublicExponent, PrivateExponent, Prime1, Prime2, Exponent1, Exponent2, Coefficient;
};

// False unless the bytes are an RSA SubjectPublicKeyInfo and nothing else.
bool ParseRsaPublicKey(const std::string& der, RsaPublicKey& key);
std::string EncodeRsaPublicKey(const RsaPublicKey& key);

// PKCS #1 RSAPrivateKey, or the PKCS #8 PrivateKeyInfo around one ("PRIVATE KEY", as
// `openssl genpkey` writes it).
bool ParseRsaPrivateKey(const std::string& der, RsaPrivateKey& key);
std::string EncodeRsaPrivateKey(const RsaPrivateKey& key);

// The number of significant bits of a big-endian number.
int BitLength(const std::string& number);
