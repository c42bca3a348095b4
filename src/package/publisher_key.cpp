#include "package/publisher_key.h"

#include "foundation/base64.h"
#include "foundation/binary_file.h"
#include "foundation/sha256.h"
#include "foundation/text_utils.h"
#include "package/rsa_key_der.h"

bool PemBlock(const std::string& pem, const std::string& label, std::string& der) {
    const std::string begin = "-----BEGIN " + label + "-----", end = "-----END " + label + "-----";
    const size_t start = pem.find(begin);
    if (start == std::string::npos) return false;
    const size_t stop = pem.find(end, start + begin.size());
    if (stop == std::string::npos) return false;
    return Base64Decode(pem.substr(start + begin.size(), stop - start - begin.size()), der) && !der.empty();
}

std::string PemOf(const std::string& label, const std::string& der) {
    const std::string text = Base64Encode(der);
    std::string pem = "-----BEGIN " + label + "-----\n";
    for (size_t i = 0; i < text.size(); i += 64) pem += text.substr(i, 64) + "\n";
    return pem + "-----END " + label + "-----\n";
}

std::string PublisherKeyField(const std::string& der) {
    return Base64Encode(der);
}

std::string PublisherKeyFromField(const std::string& field) {
    std::string der;
    if (field.empty() || Base64Decode(field, der)) return der;
    // A damaged key must not read as no key, which would let unsigned files pass: bytes that no
    // key can be made of make every check fail instead.
    return std::string(1, '\0');
}

std::string KeyFingerprint(const std::string& der) {
    static const char kHex[] = "0123456789abcdef";
    std::string text = "SHA256:";
    for (unsigned char byte : Sha256(der)) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

namespace {

bool UsableSize(const std::string& modulus, std::string& error) {
    const int bits = BitLength(modulus);
    if (bits >= kMinimumKeyBits && bits <= kMaximumKeyBits) return true;
    error = "an RSA key of " + IntText(bits) + " bits; use " + IntText(kMinimumKeyBits) + " to " +
            IntText(kMaximumKeyBits) + " (vpack key --new makes 3072)";
    return false;
}

}  // namespace

bool CheckPublicKey(const std::string& der, std::string& error) {
    RsaPublicKey key;
    if (!ParseRsaPublicKey(der, key)) {
        error = "not an RSA public key";
        return false;
    }
    return UsableSize(key.Modulus, error);
}

bool ReadPublicKeyFile(const std::string& path, std::string& der, std::string& error) {
    std::string pem;
    if (!ReadWholeFile(path, pem)) {
        error = "cannot read " + path;
        return false;
    }
    if (!PemBlock(pem, "PUBLIC KEY", der)) {
        error = path + ": no \"PUBLIC KEY\" PEM block (give the .pub file, not the private key)";
        return false;
    }
    if (CheckPublicKey(der, error)) return true;
    error = path + ": " + error;
    return false;
}

bool ReadPrivateKeyFile(const std::string& path, RsaPrivateKey& key, std::string& error) {
    std::string pem, der;
    if (!ReadWholeFile(path, pem)) {
        error = "cannot read " + path;
        return false;
    }
    if (!PemBlock(pem, "RSA PRIVATE KEY", der) && !PemBlock(pem, "PRIVATE KEY", der)) {
        error = path + ": no \"RSA PRIVATE KEY\" or \"PRIVATE KEY\" PEM block (an encrypted key must be decrypted first)";
        return false;
    }
    if (!ParseRsaPrivateKey(der, key)) {
        error = path + ": not an RSA private key";
        return false;
    }
    if (UsableSize(key.Modulus, error)) return true;
    error = path + ": " + error;
    return false;
}
