// The publisher's keys as files hold them and signatures checked with them. Natively the check
// runs on OpenSSL, under Wine on CryptoAPI: the same cases hold for both.
#include "package/signature_check.h"

#include <gtest/gtest.h>

#include "foundation/base64.h"
#include "package/publisher_key.h"
#include "package/rsa_key_der.h"
#include "support/signature_fixtures.h"
#include "support/scratch_folder.h"

namespace {

// Extracts the body of the PEM block with the given label from a fixture. A failed extraction is
// recorded as a non-fatal failure naming the label, and the test carries on with whatever string
// comes back.
std::string Der(const char* pem, const char* label) {
    std::string der;
    EXPECT_TRUE(PemBlock(pem, label, der)) << label;
    return der;
}

// Decodes a base64 fixture signature. A decode failure is recorded but does not stop the test.
std::string Bytes(const char* base64) {
    std::string bytes;
    EXPECT_TRUE(Base64Decode(base64, bytes));
    return bytes;
}

}  // namespace

// Parsing and then re-encoding must reproduce the input DER exactly, both for the SPKI public key
// and for the PKCS#1 private key. This makes any change to the DER writer visible byte for byte.
TEST(RsaKeyDer, ReadsAndWritesKeysByteForByteAsOpensslDoes) {
    const std::string spki = Der(kTestPublicKey, "PUBLIC KEY");
    RsaPublicKey publicKey;
    ASSERT_TRUE(ParseRsaPublicKey(spki, publicKey));
    EXPECT_EQ(BitLength(publicKey.Modulus), 2048);
    EXPECT_EQ(publicKey.Exponent, std::string("\x01\x00\x01", 3));
    EXPECT_EQ(EncodeRsaPublicKey(publicKey), spki);

    const std::string pkcs1 = Der(kTestPrivateKeyPkcs1, "RSA PRIVATE KEY");
    RsaPrivateKey fromPkcs1, fromPkcs8;
    ASSERT_TRUE(ParseRsaPrivateKey(pkcs1, fromPkcs1));
    // A PKCS#8 private key is accepted as input. The expectation below shows that re-encoding it
    // gives the PKCS#1 bytes, so the writer has only one private-key form.
    ASSERT_TRUE(ParseRsaPrivateKey(Der(kTestPrivateKeyPkcs8, "PRIVATE KEY"), fromPkcs8));
    EXPECT_EQ(EncodeRsaPrivateKey(fromPkcs1), pkcs1);
    EXPECT_EQ(EncodeRsaPrivateKey(fromPkcs8), pkcs1);
    // The private and public fixtures must share a modulus, and the private key's first prime must
    // be half the modulus size.
    EXPECT_EQ(fromPkcs1.Modulus, publicKey.Modulus);
    EXPECT_EQ(BitLength(fromPkcs1.Prime1), 1024);

    // Anything else, cut short or with bytes after it, is no key.
    RsaPublicKey ignored;
    RsaPrivateKey ignoredPrivate;
    // The public-key parser must refuse each of these: empty input, the SPKI one byte short, the
    // SPKI with one extra trailing byte, a private key's DER, and a six-byte fragment. The failure
    // message prints the size of the input that was wrongly accepted.
    for (const std::string& bad : {std::string(), spki.substr(0, spki.size() - 1), spki + '\0', pkcs1, std::string("\x30\x84\xff\xff\xff\xff", 6)})
        EXPECT_FALSE(ParseRsaPublicKey(bad, ignored)) << bad.size();
    // The private-key parser refuses a public key and a private key cut to its first 100 bytes.
    EXPECT_FALSE(ParseRsaPrivateKey(spki, ignoredPrivate));
    EXPECT_FALSE(ParseRsaPrivateKey(pkcs1.substr(0, 100), ignoredPrivate));
}

// BitLength skips leading zero bytes and counts from the highest set bit. For 00 7f 00, the 7f
// gives 7 bits and the byte after it 8 more, 15 in all. Empty input gives 0.
TEST(RsaKeyDer, BitLength) {
    EXPECT_EQ(BitLength(""), 0);
    EXPECT_EQ(BitLength(std::string("\x00\x01", 2)), 1);
    EXPECT_EQ(BitLength("\x80"), 8);
    EXPECT_EQ(BitLength(std::string("\x00\x7f\x00", 3)), 15);
}

// Errors are matched by substring, so rewording a reader's messages breaks the refused cases
// below.
TEST(PublisherKeyFiles, AcceptUsableRsaKeysOnly) {
    ScratchFolder folder;
    std::string der, error;
    EXPECT_TRUE(ReadPublicKeyFile(folder.Write("good.pub", kTestPublicKey), der, error)) << error;
    EXPECT_EQ(der, Der(kTestPublicKey, "PUBLIC KEY"));
    RsaPrivateKey key;
    EXPECT_TRUE(ReadPrivateKeyFile(folder.Write("pkcs1.key", kTestPrivateKeyPkcs1), key, error)) << error;
    EXPECT_TRUE(ReadPrivateKeyFile(folder.Write("pkcs8.key", kTestPrivateKeyPkcs8), key, error)) << error;

    // Each refused file is read with the reader that asPublic selects. The read must fail with an
    // error containing errorPart: a key too small, a private key read as public, a public key read
    // as private, a block that is not base64, and valid base64 that holds no RSA public key.
    const struct {
        const char* contents;
        bool asPublic;
        const char* errorPart;
    } refused[] = {
        {kSmallPublicKey, true, "1024 bits"},
        {kTestPrivateKeyPkcs1, true, "not the private key"},
        {kTestPublicKey, false, "PRIVATE KEY"},
        {"-----BEGIN PUBLIC KEY-----\nnot base64!\n-----END PUBLIC KEY-----\n", true, "PEM block"},
        {"-----BEGIN PUBLIC KEY-----\nMAA=\n-----END PUBLIC KEY-----\n", true, "not an RSA public key"},
    };
    for (const auto& c : refused) {
        const std::string path = folder.Write("refused", c.contents);
        // Clearing error ensures that a message left by an earlier case cannot satisfy this case's
        // substring check.
        error.clear();
        const bool read = c.asPublic ? ReadPublicKeyFile(path, der, error) : ReadPrivateKeyFile(path, key, error);
        EXPECT_FALSE(read) << c.errorPart;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    EXPECT_FALSE(ReadPublicKeyFile(folder.File("missing.pub"), der, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// Each case runs twice, once through a file on disk and once through the same bytes in memory.
// Both results must equal valid.
TEST(FileSignature, VerifiesOnlyTheSignedBytesWithTheSignersKeyOnDiskAndInMemory) {
    ScratchFolder folder;
    const std::string key = Der(kTestPublicKey, "PUBLIC KEY"), otherKey = Der(kOtherPublicKey, "PUBLIC KEY");
    const std::string signature = Bytes(kSignedMessageSignature);
    // The signature length must match the 2048-bit key. The cut-short case below relies on this by
    // keeping only the first 255 bytes.
    ASSERT_EQ(signature.size(), 256u);
    std::string changed = kSignedMessage;
    // XOR with 1 flips the lowest bit of the fifth byte, so the message differs from the signed
    // one by exactly one bit.
    changed[4] ^= 1;
    std::string flipped = signature;
    flipped[100] ^= 0x40;
    const struct {
        const char* what;
        std::string key, contents, signature;
        bool valid;
    } cases[] = {
        {"the signed file", key, kSignedMessage, signature, true},
        {"one bit of the file changed", key, changed, signature, false},
        {"a byte added to the file", key, std::string(kSignedMessage) + "\n", signature, false},
        {"the signature of another file", key, kSignedMessage, Bytes(kOtherMessageSignature), false},
        {"the other file with its own signature", key, kOtherMessage, Bytes(kOtherMessageSignature), true},
        {"another key", otherKey, kSignedMessage, signature, false},
        {"one bit of the signature changed", key, kSignedMessage, flipped, false},
        {"the signature cut short", key, kSignedMessage, signature.substr(0, 255), false},
        {"no signature", key, kSignedMessage, "", false},
        {"no key", "", kSignedMessage, signature, false},
        {"a key that is no key", "\x30\x03\x02\x01\x05", kSignedMessage, signature, false},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::string path = folder.Write("file", c.contents);
        EXPECT_EQ(FileSignatureValid(c.key, path, c.signature, why), c.valid) << c.what << ": " << why;
        // why is overwritten by the in-memory call. The non-empty reason required for rejections
        // is therefore the in-memory path's reason, not the file path's.
        EXPECT_EQ(BytesSignatureValid(c.key, c.contents, c.signature, why), c.valid) << c.what << " in memory";
        if (!c.valid) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
    std::string why;
    // An unreadable file counts as invalid, and the reason must say it could not be read.
    EXPECT_FALSE(FileSignatureValid(key, folder.File("missing"), signature, why));
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
}
