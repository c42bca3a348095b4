#include "package/publisher_key.h"

#include "foundation/base64.h"
#include "foundation/sha256.h"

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
    return Base64Decode(field, der) ? der : std::string();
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
