/*
 * Makes keys and signs files through CryptoAPI, converting between its PRIVATEKEYBLOB layout and
 * RsaPrivateKey. NewRsaKey generates an exportable AT_SIGNATURE key, exports the blob and reads
 * its fields back as big-endian strings without leading zeros. SignFile rebuilds a blob with
 * PrivateKeyBlob, imports it and hashes the file with SHA-256 piece by piece. It returns the
 * signature in reverse of CryptoAPI's byte order. The Unique* wrappers hold the provider, key and
 * hash handles.
 */
#include "key_maker.h"

#include <algorithm>
#include <vector>

#include "foundation/binary_file.h"
#include "foundation/unique_crypt_win32.h"
#include "package/rsa_key_der.h"

namespace {

// A PRIVATEKEYBLOB holds the numbers least significant byte first, each at a fixed length: the
// modulus and the private exponent at the key's length, the other five at half of it.
std::string LittleEndian(const std::string& number, size_t length) {
    // Reversing puts the least significant byte first, and resize pads zeros on the high end.
    // "\x01\x02" at length 4 becomes "\x02\x01\0\0".
    std::string out(number.rbegin(), number.rend());
    out.resize(length, '\0');
    return out;
}

// The bytes are reversed to most significant first and leading zero bytes are dropped. An all-zero
// field keeps a single zero byte.
std::string BigEndian(const BYTE* at, size_t length) {
    std::string number(reinterpret_cast<const char*>(at), length);
    std::reverse(number.begin(), number.end());
    const size_t first = number.find_first_not_of('\0');
    return first == std::string::npos ? std::string(1, '\0') : number.substr(first);
}

// Reads big-endian bytes into a number, so "\x01\x00\x01" gives 65537.
uint32_t ExponentValue(const std::string& exponent) {
    uint32_t value = 0;
    for (unsigned char byte : exponent) value = (value << 8) | byte;
    return value;
}

std::string PrivateKeyBlob(const RsaPrivateKey& key) {
    const int bits = BitLength(key.Modulus);
    // Both lengths round up. For a 3072-bit modulus, whole is 384 and half is 192.
    const size_t whole = static_cast<size_t>(bits + 7) / 8, half = static_cast<size_t>(bits + 15) / 16;
    BLOBHEADER header{PRIVATEKEYBLOB, CUR_BLOB_VERSION, 0, CALG_RSA_SIGN};
    RSAPUBKEY numbers{0x32415352 /* "RSA2" */, static_cast<DWORD>(bits), ExponentValue(key.PublicExponent)};
    std::string blob(reinterpret_cast<const char*>(&header), sizeof header);
    blob.append(reinterpret_cast<const char*>(&numbers), sizeof numbers);
    blob += LittleEndian(key.Modulus, whole) + LittleEndian(key.Prime1, half) + LittleEndian(key.Prime2, half) +
            LittleEndian(key.Exponent1, half) + LittleEndian(key.Exponent2, half) +
            LittleEndian(key.Coefficient, half) + LittleEndian(key.PrivateExponent, whole);
    return blob;
}

}  // namespace

bool NewRsaKey(int bits, RsaPrivateKey& key, std::string& error) {
    UniqueCryptProvider provider;
    UniqueCryptKey made;
    if (!AcquireRsaAesProvider(provider) ||
        !CryptGenKey(provider.Get(), AT_SIGNATURE, (static_cast<DWORD>(bits) << 16) | CRYPT_EXPORTABLE, made.Receive())) {
        error = "CryptoAPI could not make an RSA key";
        return false;
    }
    DWORD size = 0;
    // Called with a null buffer, the export only reports the size the blob needs.
    CryptExportKey(made.Get(), 0, PRIVATEKEYBLOB, 0, nullptr, &size);
    std::vector<BYTE> blob(size);
    if (!size || !CryptExportKey(made.Get(), 0, PRIVATEKEYBLOB, 0, blob.data(), &size)) {
        error = "CryptoAPI would not hand out the new key";
        return false;
    }
    const RSAPUBKEY* numbers = reinterpret_cast<const RSAPUBKEY*>(blob.data() + sizeof(BLOBHEADER));
    // For a 3072-bit key, this gives 384-byte fields for the modulus and private exponent, and
    // 192-byte fields for the other five.
    const size_t whole = numbers->bitlen / 8, half = numbers->bitlen / 16;
    const BYTE* at = blob.data() + sizeof(BLOBHEADER) + sizeof(RSAPUBKEY);
    // Checks that the blob holds two whole-length and five half-length fields before any field is
    // read.
    if (size < sizeof(BLOBHEADER) + sizeof(RSAPUBKEY) + 2 * whole + 5 * half) {
        error = "CryptoAPI handed out a short key";
        return false;
    }
    key.Modulus = BigEndian(at, whole);
    at += whole;
    // The blob's order is modulus, prime1, prime2, exponent1, exponent2, coefficient and private
    // exponent. This loop must follow it.
    for (std::string* number : {&key.Prime1, &key.Prime2, &key.Exponent1, &key.Exponent2, &key.Coefficient}) {
        *number = BigEndian(at, half);
        at += half;
    }
    key.PrivateExponent = BigEndian(at, whole);
    const DWORD exponent = numbers->pubexp;
    key.PublicExponent.clear();
    // Writes pubexp most significant byte first and skips leading zero bytes, so 65537 becomes 01
    // 00 01.
    for (int shift = 24; shift >= 0; shift -= 8)
        if (!key.PublicExponent.empty() || (exponent >> shift) & 0xff)
            key.PublicExponent += static_cast<char>((exponent >> shift) & 0xff);
    return true;
}

bool SignFile(const RsaPrivateKey& key, const std::string& path, std::string& signature, std::string& error) {
    UniqueCryptProvider provider;
    UniqueCryptKey imported;
    UniqueCryptHash hash;
    const std::string blob = PrivateKeyBlob(key);
    if (!AcquireRsaAesProvider(provider) ||
        !CryptImportKey(provider.Get(), reinterpret_cast<const BYTE*>(blob.data()), static_cast<DWORD>(blob.size()), 0,
                        0, imported.Receive())) {
        error = "CryptoAPI refuses the private key";
        return false;
    }
    if (!CryptCreateHash(provider.Get(), kCalgSha256, 0, 0, hash.Receive())) {
        error = "CryptoAPI offers no SHA-256";
        return false;
    }
    const bool read = ReadFileInPieces(path, [&](const unsigned char* piece, size_t size) {
        return CryptHashData(hash.Get(), piece, static_cast<DWORD>(size), 0) != FALSE;
    });
    if (!read) {
        error = "cannot read " + path;
        return false;
    }
    DWORD length = 0;
    // This call, with a null buffer, asks only for the signature length.
    CryptSignHashW(hash.Get(), AT_SIGNATURE, nullptr, 0, nullptr, &length);
    std::vector<BYTE> made(length);
    if (!length || !CryptSignHashW(hash.Get(), AT_SIGNATURE, nullptr, 0, made.data(), &length)) {
        error = "CryptoAPI cannot sign with the key";
        return false;
    }
    // CryptoAPI writes signatures least significant byte first.
    signature.assign(made.rbegin() + static_cast<std::ptrdiff_t>(made.size() - length), made.rend());
    return true;
}
