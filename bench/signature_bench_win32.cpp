// What a publisher signature costs a download under Wine: the time HTTP_DownloadFile takes for a
// setup from nginx on 127.0.0.1 next to the time the launcher's check takes on the downloaded
// file (the signature fetched from beside it, then CryptoAPI's SHA-256 and RSA check), and the
// check alone. Usage: signature_bench URL FOLDER PUBLIC_KEY [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock_win32.h"
#include "foundation/binary_file.h"
#include "package/publisher_key.h"
#include "package/signature_check.h"
#include "setup/publisher_signature_win32.h"
#include "transfer/http_client_win32.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: signature_bench URL FOLDER PUBLIC_KEY [ROUNDS]\n");
        return 2;
    }
    const std::string url = argv[1], path = std::string(argv[2]) + "\\setup.bin";
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    std::string key, error, signature;
    if (!ReadPublicKeyFile(argv[3], key, error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    for (int round = 1; round <= rounds; ++round) {
        std::string memory;
        HTTP_SetAbort(false);
        double start = Seconds();
        HTTP_DownloadFile(nullptr, url, path, memory, nullptr, error);
        const double download = Seconds() - start;
        if (!error.empty()) {
            std::printf("download error: %s\n", error.c_str());
            return 1;
        }
        const double megabytes = static_cast<double>(InputFile(path).Size()) / 1e6;
        std::string why;
        start = Seconds();
        const bool fetchedAndValid = PublisherSigned(key, {url, true}, path, "", why);
        const double check = Seconds() - start;
        HTTP_DownloadFile(nullptr, url + kSignatureSuffix, "", signature, nullptr, error);
        start = Seconds();
        const bool valid = FileSignatureValid(key, path, signature, why);
        const double verify = Seconds() - start;
        if (!fetchedAndValid || !valid) {
            std::printf("the signature does not verify: %s\n", why.c_str());
            return 1;
        }
        std::printf("round %d: %.0f MB downloaded in %.2f s (%.1f MB/s); signature fetched and checked in %.2f s "
                    "(%.0f%% of the download), checked alone in %.2f s (%.1f MB/s)\n",
                    round, megabytes, download, megabytes / download, check, 100.0 * check / download, verify,
                    megabytes / verify);
    }
    DeleteFileA(path.c_str());
    return 0;
}
