/*
 * Checks a fetched file against the publisher's detached signature. FetchSignature loads the
 * signature from beside the source, over HTTP or from disk, and holds it to
 * kMaximumSignatureBytes. PublisherSigned then verifies either the file on disk or the bytes in
 * memory with the DER key. Each failure leaves its reason in why.
 */
#include "setup/publisher_signature_win32.h"

#include "foundation/binary_file.h"
#include "foundation/file_io_win32.h"
#include "foundation/text_utils.h"
#include "package/publisher_key.h"
#include "package/signature_check.h"
#include "transfer/http_client_win32.h"

namespace {

// A signature is short; anything longer than the longest key's is no signature of ours.
bool FetchSignature(const FetchedFrom& from, std::string& signature, std::string& why) {
    // The suffix is appended the same way to a folder path and to a URL.
    const std::string source = from.Source + kSignatureSuffix;
    // The signature is cleared first so that the checks below see only what this fetch delivered.
    signature.clear();
    if (from.OverHttp) {
        std::string error;
        // A signature is a few hundred bytes: a longer answer is refused as it arrives.
        HTTP_DownloadFile(nullptr, source, "", signature, nullptr, error,
                          static_cast<int64_t>(kMaximumSignatureBytes));
        if (!error.empty()) {
            why = "no signature: " + error;
            return false;
        }
    } else {
        const int64_t size = FileSizeByName(source);
        // The size is checked before reading, so an oversized file is never loaded, and a negative
        // size counts as no file.
        if (size < 0 || size > static_cast<int64_t>(kMaximumSignatureBytes) || !ReadWholeFile(source, signature)) {
            why = "no signature: cannot read " + source;
            return false;
        }
    }
    // Both paths are checked here: an empty answer fails, and so does an HTTP answer over the
    // limit.
    if (signature.empty() || signature.size() > kMaximumSignatureBytes) {
        why = "no signature: " + source + " holds " + IntText(static_cast<int64_t>(signature.size())) + " bytes";
        return false;
    }
    return true;
}

}  // namespace

bool PublisherSigned(const std::string& publicKeyDer, const FetchedFrom& from, const std::string& localPath,
                     const std::string& data, std::string& why) {
    std::string signature;
    if (!FetchSignature(from, signature, why)) return false;
    // An empty localPath selects the in-memory data instead of the file.
    return localPath.empty() ? BytesSignatureValid(publicKeyDer, data, signature, why)
                             : FileSignatureValid(publicKeyDer, localPath, signature, why);
}
