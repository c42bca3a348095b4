/*
 * Turns a file path or an in-memory buffer into a feed for SignatureValid, which does the key and
 * digest work on each platform.
 */
#include "package/signature_check.h"

#include "foundation/binary_file.h"
#include "package/signature_backend.h"

bool FileSignatureValid(const std::string& publicKeyDer, const std::string& path, const std::string& signature,
                        std::string& why) {
    // ReadFileInPieces hands the file to the digest piece by piece; when it fails, why names the
    // path.
    return SignatureValid(
        publicKeyDer, [&](const SignedBytesConsumer& consume) { return ReadFileInPieces(path, consume); },
        "cannot read " + path, signature, why);
}

bool BytesSignatureValid(const std::string& publicKeyDer, const std::string& bytes, const std::string& signature,
                         std::string& why) {
    return SignatureValid(
        publicKeyDer,
        [&](const SignedBytesConsumer& consume) {
            // Memory goes over in one call, so the consumer refusing it is the only way this feed
            // fails.
            return consume(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        },
        "", signature, why);
}
