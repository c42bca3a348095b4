// The signature beside a fetched file, read from the same folder or fetched from the same URL:
// only a signature that verifies counts, whatever else lies there (nothing, an empty file, an
// HTML page, something far longer than any signature, a folder).
#include "setup/publisher_signature_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/base64.h"
#include "http_servers.h"
#include "package/publisher_key.h"
#include "transfer/http_client_win32.h"
#include "support/file_text.h"
#include "support/signature_fixtures.h"
#include "test_support.h"

TEST(PublisherSignature, OnlyAVerifyingSignatureFromTheSamePlaceCounts) {
    const HttpServers servers = TestServers();
    ASSERT_NE(servers.Web, 0);
    TestFolder folder;
    std::string key, signature;
    ASSERT_TRUE(PemBlock(kTestPublicKey, "PUBLIC KEY", key));
    ASSERT_TRUE(Base64Decode(kSignedMessageSignature, signature));
    const std::string name = "signed_" + std::to_string(GetCurrentProcessId()) + ".txt";
    const std::string local = folder.File(name);
    ASSERT_TRUE(WriteFileText(local, kSignedMessage));
    ASSERT_TRUE(WriteFileText(servers.WebRoot + name, kSignedMessage));

    enum Beside { kNothing, kFile, kFolder };
    const struct {
        const char* what;
        Beside beside;
        std::string contents;
        bool valid;
        const char* whyPart;
        std::string httpWhyPart;  // when the answer over HTTP says more
    } cases[] = {
        {"its signature", kFile, signature, true, "", ""},
        {"no signature", kNothing, "", false, "no signature", ""},
        {"an empty file", kFile, "", false, "no signature", ""},
        {"an HTML page", kFile, "<html><body>404 Not Found</body></html>", false, "does not match", ""},
        // Over HTTP the transfer stops at the signature's limit instead of the memory download's.
        {"far too long", kFile, signature + std::string(kMaximumSignatureBytes, 'x'), false, "no signature",
         MemoryLimitText(static_cast<int64_t>(kMaximumSignatureBytes))},
        {"a folder", kFolder, "", false, "no signature", ""},
    };
    for (const auto& c : cases) {
        for (const bool overHttp : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (overHttp ? " over HTTP" : " in a folder"));
            const std::string sigPath = (overHttp ? servers.WebRoot + name : local) + ".sig";
            if (c.beside == kFolder) {
                ASSERT_TRUE(CreateDirectoryA(sigPath.c_str(), nullptr));
            } else if (c.beside == kFile) {
                ASSERT_TRUE(WriteFileText(sigPath, c.contents));
            }
            const FetchedFrom from{overHttp ? servers.WebUrl(name) : local, overHttp};
            std::string why;
            EXPECT_EQ(PublisherSigned(key, from, local, "", why), c.valid) << why;
            EXPECT_EQ(PublisherSigned(key, from, "", kSignedMessage, why), c.valid) << "in memory: " << why;
            if (!c.valid) {
                EXPECT_NE(why.find(c.whyPart), std::string::npos) << why;
                if (overHttp) EXPECT_NE(why.find(c.httpWhyPart), std::string::npos) << why;
            }
            RemoveDirectoryA(sigPath.c_str());
            DeleteFileA(sigPath.c_str());
        }
    }
    DeleteFileA((servers.WebRoot + name).c_str());
}
