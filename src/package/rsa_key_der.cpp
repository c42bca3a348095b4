/*
 * Reads and writes the DER encodings of RSA keys: DerReader walks tag-length-value elements in
 * order, while Element and UnsignedInteger build them. Each parse builds readers over the contents
 * an outer reader returned, so a fault anywhere leaves an empty string that makes every inner read
 * fail as well, and one check of AtEnd or Ok at the end catches it.
 */
#include "package/rsa_key_der.h"

#include <vector>

namespace {

constexpr unsigned char kInteger = 0x02, kBitString = 0x03, kOctetString = 0x04, kNull = 0x05, kOid = 0x06,
                        kSequence = 0x30;
// 1.2.840.113549.1.1.1, rsaEncryption.
const std::string kRsaEncryption("\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01", 9);

// Reads DER elements one after another; any fault sticks, so callers check once at the end.
class DerReader {
public:
    // Holds its own copy of the bytes, so a reader can be built straight from a temporary such as
    // another reader's Next result.
    explicit DerReader(const std::string& bytes) : bytes_(bytes) {}

    // The contents of the next element, which must carry the tag.
    std::string Next(unsigned char tag) {
        if (failed_ || at_ + 2 > bytes_.size() || static_cast<unsigned char>(bytes_[at_]) != tag) return Fail();
        size_t length = static_cast<unsigned char>(bytes_[at_ + 1]);
        at_ += 2;
        // Long form: the low seven bits count the length bytes that follow, most significant
        // first, so 0x82 0x01 0x0A gives 266.
        if (length & 0x80) {
            const size_t count = length & 0x7f;
            // A count of zero (indefinite length) or above four is refused, and all the length
            // bytes must be present.
            if (count == 0 || count > 4 || at_ + count > bytes_.size()) return Fail();
            length = 0;
            for (size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<unsigned char>(bytes_[at_++]);
        }
        if (length > bytes_.size() - at_) return Fail();
        std::string contents = bytes_.substr(at_, length);
        at_ += length;
        return contents;
    }

    // A non-negative INTEGER without its sign byte.
    std::string Unsigned() {
        std::string value = Next(kInteger);
        // An empty INTEGER or one with its top bit set, which would be negative, fails the reader.
        if (value.empty() || (static_cast<unsigned char>(value[0]) & 0x80)) return Fail();
        size_t zeros = 0;
        while (zeros + 1 < value.size() && value[zeros] == '\0') ++zeros;
        // Leading zeros are dropped but one byte is always kept: 00 C3 gives C3, and zero stays a
        // single zero byte, which the version checks compare with.
        return value.substr(zeros);
    }

    bool AtEnd() const { return !failed_ && at_ == bytes_.size(); }
    bool Ok() const { return !failed_; }

private:
    std::string Fail() {
        failed_ = true;
        return std::string();
    }

    std::string bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};

// Lengths under 128 take one byte; longer ones get 0x80 plus the count of big-endian length bytes,
// so 300 becomes 82 01 2C.
std::string Element(unsigned char tag, const std::string& contents) {
    std::string out(1, static_cast<char>(tag));
    const size_t length = contents.size();
    if (length < 0x80) {
        out += static_cast<char>(length);
    } else {
        std::string digits;
        for (size_t rest = length; rest; rest >>= 8) digits.insert(digits.begin(), static_cast<char>(rest & 0xff));
        out += static_cast<char>(0x80 | digits.size());
        out += digits;
    }
    return out + contents;
}

std::string UnsignedInteger(const std::string& number) {
    size_t zeros = 0;
    while (zeros < number.size() && number[zeros] == '\0') ++zeros;
    std::string value = number.substr(zeros);
    // A zero byte goes in front when the top bit is set, so 80 is written as 00 80 and stays
    // positive, and an empty or all-zero number becomes the single byte 00.
    if (value.empty() || (static_cast<unsigned char>(value[0]) & 0x80)) value.insert(value.begin(), '\0');
    return Element(kInteger, value);
}

std::string AlgorithmIdentifier() {
    return Element(kSequence, Element(kOid, kRsaEncryption) + Element(kNull, ""));
}

// The input must be exactly one SEQUENCE holding the version and eight INTEGERs in RSAPrivateKey
// order; any further item leaves AtEnd false.
bool ParsePkcs1(const std::string& der, RsaPrivateKey& key) {
    DerReader outer(der);
    const std::string body = outer.Next(kSequence);
    if (!outer.AtEnd()) return false;
    DerReader reader(body);
    const std::string version = reader.Unsigned();
    std::vector<std::string*> numbers = {&key.Modulus,   &key.PublicExponent, &key.PrivateExponent, &key.Prime1,
                                         &key.Prime2,    &key.Exponent1,      &key.Exponent2,       &key.Coefficient};
    for (std::string* number : numbers) *number = reader.Unsigned();
    // Version 0 is two primes; 1 (more primes) is not used by anyone we sign for.
    return reader.AtEnd() && version == std::string(1, '\0') && !key.Modulus.empty();
}

}  // namespace

bool ParseRsaPublicKey(const std::string& der, RsaPublicKey& key) {
    DerReader outer(der);
    DerReader info(outer.Next(kSequence));
    if (!outer.AtEnd()) return false;
    DerReader algorithm(info.Next(kSequence));
    const std::string bits = info.Next(kBitString);
    if (!info.AtEnd() || algorithm.Next(kOid) != kRsaEncryption) return false;
    algorithm.Next(kNull);
    // The NULL parameters must be present, and the BIT STRING's first byte, its count of unused
    // bits, must be zero before the nested SEQUENCE of modulus and exponent.
    if (!algorithm.AtEnd() || bits.empty() || bits[0] != '\0') return false;
    const std::string numbers = bits.substr(1);
    DerReader wrapper(numbers);
    DerReader inner(wrapper.Next(kSequence));
    key.Modulus = inner.Unsigned();
    key.Exponent = inner.Unsigned();
    return wrapper.AtEnd() && inner.AtEnd() && !key.Modulus.empty() && !key.Exponent.empty();
}

std::string EncodeRsaPublicKey(const RsaPublicKey& key) {
    const std::string numbers = Element(kSequence, UnsignedInteger(key.Modulus) + UnsignedInteger(key.Exponent));
    return Element(kSequence, AlgorithmIdentifier() + Element(kBitString, std::string(1, '\0') + numbers));
}

bool ParseRsaPrivateKey(const std::string& der, RsaPrivateKey& key) {
    // PKCS #1 is tried first; only when that fails is the input read as PKCS #8, whose OCTET
    // STRING holds the same PKCS #1 bytes.
    if (ParsePkcs1(der, key)) return true;
    DerReader outer(der);
    DerReader info(outer.Next(kSequence));
    if (!outer.AtEnd()) return false;
    const std::string version = info.Unsigned();
    DerReader algorithm(info.Next(kSequence));
    const std::string inner = info.Next(kOctetString);
    // Attributes may follow the key; they say nothing a signature needs.
    if (!info.Ok() || version != std::string(1, '\0') || algorithm.Next(kOid) != kRsaEncryption) return false;
    return ParsePkcs1(inner, key);
}

std::string EncodeRsaPrivateKey(const RsaPrivateKey& key) {
    // Version zero, then the eight numbers re-encoded so each gets back the sign byte that
    // Unsigned stripped.
    std::string body = UnsignedInteger(std::string(1, '\0'));
    for (const std::string* number : {&key.Modulus, &key.PublicExponent, &key.PrivateExponent, &key.Prime1, &key.Prime2,
                                      &key.Exponent1, &key.Exponent2, &key.Coefficient})
        body += UnsignedInteger(*number);
    return Element(kSequence, body);
}

int BitLength(const std::string& number) {
    size_t first = 0;
    while (first < number.size() && number[first] == '\0') ++first;
    if (first == number.size()) return 0;
    // Bytes below the first nonzero one count eight bits each, then the top byte's bits are
    // counted by shifting: 00 01 FF gives 8 + 1 = 9.
    int bits = static_cast<int>(number.size() - first - 1) * 8;
    for (unsigned char top = static_cast<unsigned char>(number[first]); top; top >>= 1) ++bits;
    return bits;
}
