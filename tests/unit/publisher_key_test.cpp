/*
 * Checks the encoding pieces behind publisher keys. It covers Base64 both ways and its rejection
 * of malformed text, SHA-256 against known digests, and PEM blocks built and read back by label.
 * It also covers the list-safe field form of a key and the key fingerprint.
 */
#include "package/publisher_key.h"

#include <gtest/gtest.h>

#include "foundation/base64.h"
#include "foundation/sha256.h"

// Besides the round trips, decoding must skip CR and LF. It must reject a length that is not a
// multiple of four, a character outside the alphabet, padding followed by more data, extra padding
// and input made only of padding.
TEST(Base64, RoundTripsAndRefusesWhatIsNone) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        std::string back;
        EXPECT_TRUE(Base64Decode(c.text, back));
        EXPECT_EQ(back, c.bytes);
    }
    std::string bytes;
    EXPECT_TRUE(Base64Decode("Zm9v\r\nYmE=", bytes)) << "line breaks are skipped";
    EXPECT_EQ(bytes, "fooba");
    for (const char* bad : {"Zm9", "Zm9v|", "Z=9v", "Zg==Zg==", "Zm9v=", "===="}) EXPECT_FALSE(Base64Decode(bad, bytes)) << bad;
}

TEST(Sha256, KnownDigests) {
    // Turns each digest byte into two lowercase hex digits, high half first.
    auto hex = [](const std::string& digest) {
        std::string text;
        for (unsigned char b : digest) {
            text += "0123456789abcdef"[b >> 4];
            text += "0123456789abcdef"[b & 15];
        }
        return text;
    };
    EXPECT_EQ(hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(Sha256(std::string(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(PublisherKey, PemBlocksAndRecordFields) {
    // Ten bytes including a zero and a '|'; the explicit length keeps the bytes after the zero,
    // and the '|' lets the field test show the separator is encoded away.
    const std::string der("\x30\x82\x01\x22\x00\xFF|key", 10);
    const std::string pem = PemOf("PUBLIC KEY", der);
    EXPECT_EQ(pem, "-----BEGIN PUBLIC KEY-----\nMIIBIgD/fGtleQ==\n-----END PUBLIC KEY-----\n");
    std::string read;
    // Lines before BEGIN are skipped. A different label, or a body that is not valid Base64, makes
    // PemBlock fail.
    EXPECT_TRUE(PemBlock("comment\n" + pem, "PUBLIC KEY", read));
    EXPECT_EQ(read, der);
    EXPECT_FALSE(PemBlock(pem, "RSA PRIVATE KEY", read));
    EXPECT_FALSE(PemBlock("-----BEGIN PUBLIC KEY-----\n!!\n-----END PUBLIC KEY-----\n", "PUBLIC KEY", read));

    const std::string field = PublisherKeyField(der);
    EXPECT_EQ(field.find('|'), std::string::npos) << "a field never holds the list's separator";
    EXPECT_EQ(PublisherKeyFromField(field), der);
    EXPECT_EQ(PublisherKeyFromField(""), "");
    EXPECT_EQ(PublisherKeyFromField("not base64!"), std::string(1, '\0')) << "damaged: a key, but none that verifies";
    // The fingerprint is "SHA256:" followed by the lowercase hex digest, matching the abc digest
    // checked above.
    EXPECT_EQ(KeyFingerprint("abc"), "SHA256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
