// A publisher's public key as a package carries it, and the detached signatures made with the
// private key. A signature file ("NAME.sig" beside NAME) holds the bare RSA PKCS#1 v1.5
// signature of the SHA-256 digest of NAME, most significant byte first, as long as the key's
// modulus (384 bytes for RSA 3072). The key travels as its DER SubjectPublicKeyInfo: in PEM
// files ("-----BEGIN PUBLIC KEY-----") and, base64 without line breaks, as the field after the
// last one of the update-agent record and of the download record.
#pragma once
#include <cstddef>
#include <string>

inline constexpr int kPublisherKeyField = 5;
inline constexpr char kSignatureSuffix[] = ".sig";

// The DER bytes inside the first PEM block of that label ("PUBLIC KEY"); false when there is none
// or it is no base64.
bool PemBlock(const std::string& pem, const std::string& label, std::string& der);
// A PEM block of the label, lines of 64 characters.
std::string PemOf(const std::string& label, const std::string& der);

// The record field of a key, and back: empty only for an empty field; a field that is no base64
// gives a key no check accepts.
std::string PublisherKeyField(const std::string& der);
std::string PublisherKeyFromField(const std::string& field);

// "SHA256:" and the digest of the DER bytes in lower-case hexadecimal.
std::string KeyFingerprint(const std::string& der);

struct RsaPrivateKey;

// Keys shorter than this are refused: they no longer protect anything.
inline constexpr int kMinimumKeyBits = 2048;
inline constexpr int kMaximumKeyBits = 16384;
// A signature is as long as the key's modulus.
inline constexpr size_t kMaximumSignatureBytes = kMaximumKeyBits / 8;

// A public key file ("PUBLIC KEY" PEM) read and checked to be an RSA key of a usable size; error
// says what is wrong.
bool ReadPublicKeyFile(const std::string& path, std::string& der, std::string& error);
// A private key file ("RSA PRIVATE KEY" or "PRIVATE KEY" PEM).
bool ReadPrivateKeyFile(const std::string& path, RsaPrivateKey& key, std::string& error);
// The key as the package carries it when the DER bytes are a usable RSA public key; error says
// what is wrong.
bool CheckPublicKey(const std::string& der, std::string& error);
