/*
 * Tests the rules applied around an HTTP download. They cover the URL handed to the open call, the
 * host, port and object split for the connect with credentials, and the shown file name and
 * numbered temporary path. They also cover the read size, chunk count and progress position, the
 * Last-Modified stamp packed as a file time, which leftover files count as partial downloads, and
 * the whole size taken from a Content-Range header.
 */
#include "transfer/download_rules.h"

#include <gtest/gtest.h>

#include "foundation/packed_file_time.h"

TEST(DownloadRules, UrlOpenedWithoutCredentials) {
    const struct {
        const char* given;
        const char* opened;
    } cases[] = {
        {"example.com/setup/web.exe", "http://example.com/setup/web.exe"},
        {"http://example.com/a.exe", "http://example.com/a.exe"},
        {"HTTP://Example.com/a.exe", "HTTP://Example.com/a.exe"},
        // "http://" anywhere counts, as it always has.
        {"proxy/?u=http://example.com/a.exe", "proxy/?u=http://example.com/a.exe"},
        // A secure URL is opened as it is, not as "http://https://...".
        {"https://example.com/a.exe", "https://example.com/a.exe"},
        {"HTTPS://example.com/a.exe", "HTTPS://example.com/a.exe"},
        // Other schemes get the prefix too.
        {"ftp://example.com/a.exe", "http://ftp://example.com/a.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlToOpen(c.given), c.opened) << c.given;
}

TEST(DownloadRules, CredentialPathConnectsToTheHostAndAsksForTheRest) {
    const struct {
        const char* url;
        bool ok;
        const char* host;
        uint16_t port;
        const char* object;
    } cases[] = {
        {"example.com/setup/web.exe", true, "example.com", 80, "/setup/web.exe"},
        {"http://example.com/web.exe", true, "example.com", 80, "/web.exe"},
        {"HTTP://example.com/a/http://b.exe", true, "example.com", 80, "/a/b.exe"},
        // A port in the URL is the port connected to.
        {"HTTP://127.0.0.1:8080/a/b/c.exe", true, "127.0.0.1", 8080, "/a/b/c.exe"},
        {"127.0.0.1:65535/c.exe", true, "127.0.0.1", 65535, "/c.exe"},
        {"127.0.0.1:/c.exe", true, "127.0.0.1:", 80, "/c.exe"},
        {"127.0.0.1:0/c.exe", false, "127.0.0.1:0", 80, "/c.exe"},
        {"127.0.0.1:65536/c.exe", false, "127.0.0.1:65536", 80, "/c.exe"},
        {"127.0.0.1:99999999999/c.exe", false, "127.0.0.1:99999999999", 80, "/c.exe"},
        {"example.com/", true, "example.com", 80, "/"},
        {"example.com", false, "", 80, ""},
    };
    for (const auto& c : cases) {
        std::string host = "stale", object = "stale";
        uint16_t port = 1;
        EXPECT_EQ(CredentialTarget(c.url, host, port, object), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.url;
            EXPECT_EQ(port, c.port) << c.url;
            EXPECT_EQ(object, c.object) << c.url;
        }
    }
}

TEST(DownloadRules, DisplayNameAndTemporaryPath) {
    EXPECT_EQ(DownloadDisplayName("http://example.com/setup/Package.exe"), "Package.exe");
    EXPECT_EQ(DownloadDisplayName("example.com/Package.exe"), "Package.exe");
    EXPECT_EQ(DownloadDisplayName("http://example.com/"), "");

    // The suffix is the decimal sum of the two numbers: 1000000 + 0x5A8C6B21 (1519151905) =
    // 1520151905.
    EXPECT_EQ(TemporaryDownloadPath("C:\\Temp\\Package.exe", 1000000, 0x5A8C6B21), "C:\\Temp\\Package.exe.1520151905");
    EXPECT_EQ(TemporaryDownloadPath("C:\\Temp\\p.exe", 5, 0), "C:\\Temp\\p.exe.5");
    // The sum wraps at 32 bits: no Content-Length reads as 4294967295.
    EXPECT_EQ(TemporaryDownloadPath("p", 0xFFFFFFFFu, 2), "p.1");
}

TEST(DownloadRules, ChunksAndProgressPositions) {
    const struct {
        uint32_t size;
        uint32_t chunk;
        int64_t total;
    } cases[] = {
        {5, 1, 6},             // a tenth of 5 is 0: one byte per read
        {9, 1, 10},
        {10, 1, 11},
        {1000, 100, 11},
        {81920, 8192, 11},
        {81930, 8192, 12},
        {1000000, 8192, 124},  // ceil(1000000 / 8192) + 1
        {0xFFFFFFFFu, 8192, 524289},
    };
    // In the table the chunk is a tenth of the size, at least 1 and at most 8192, and the total is
    // the chunk count rounded up plus one. For example, 81930 / 8192 is just over 10, which rounds
    // up to 11 and gives 12.
    for (const auto& c : cases) {
        EXPECT_EQ(TransferChunk(c.size), c.chunk) << c.size;
        EXPECT_EQ(ChunkTotal(c.size, c.chunk), c.total) << c.size;
    }
    // The position is one more than bytes / chunk rounded to a whole number, so no bytes read
    // gives 1.
    EXPECT_EQ(ChunkPosition(0, 8192), 1);
    EXPECT_EQ(ChunkPosition(8192, 8192), 2);
    EXPECT_EQ(ChunkPosition(1000000, 8192), 123);  // 122.07 rounds to 122
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2.
    EXPECT_EQ(ChunkPosition(50, 100), 1);
    EXPECT_EQ(ChunkPosition(150, 100), 3);
    EXPECT_EQ(ChunkPosition(250, 100), 3);
}

TEST(DownloadRules, LastModifiedStampIsThePackedFileTimeOrZero) {
    // Wed, 21 Oct 2015 07:28:00 GMT, as the system time record that the header query fills.
    EXPECT_EQ(PackCalendarTime({2015, 10, 21, 7, 28, 0}), PackFileTime(2015, 10, 21, 7, 28, 0));
    // Date in the high half: (2015 − 1980) << 9 | 10 << 5 | 21 = 0x4755; time in the low half: 7
    // << 11 | 28 << 5 = 0x3B80.
    EXPECT_EQ(PackCalendarTime({2015, 10, 21, 7, 28, 0}), 0x4755'3B80u);
    EXPECT_EQ(PackCalendarTime({2107, 12, 31, 23, 59, 59}), PackFileTime(2107, 12, 31, 23, 59, 59));
    const CalendarTime notDates[] = {
        {0, 0, 0, 0, 0, 0},             // no header: the record stays zero
        {1979, 12, 31, 23, 59, 59},     // before the packed time's first year
        {2108, 1, 1, 0, 0, 0},          // after its last
        {2015, 2, 30, 0, 0, 0},
        {2015, 10, 21, 24, 0, 0},
    };
    for (const CalendarTime& t : notDates) EXPECT_EQ(PackCalendarTime(t), 0u) << t.year << "-" << t.month << "-" << t.day;
}

TEST(DownloadRules, OnlyNumberedLeftoversOfTheTargetAreDeleted) {
    const struct {
        const char* name;
        bool leftover;
    } cases[] = {
        {"Package.exe.1520151905", true},
        {"package.EXE.5", true},
        {"Package.exe.4294967295", true},
        {"Package.exe", false},  // the target itself: a "name.*" search finds it too
        {"Package.exe.", false},
        {"Package.exe.old", false},
        {"Package.exe.12a", false},
        {"Package.exe.1.2", false},
        {"Other.exe.5", false},
        {"XPackage.exe.5", false},
    };
    // A leftover is the target's name, compared without letter case, then a dot and one or more
    // decimal digits, with nothing else after them.
    for (const auto& c : cases) EXPECT_EQ(IsPartialDownloadName("Package.exe", c.name), c.leftover) << c.name;
}

TEST(DownloadRules, TheWholeSizeFromAContentRange) {
    const struct {
        const char* header;
        int64_t total;
    } cases[] = {
        {"bytes 0-0/123456", 123456},
        {"bytes 0-0/ 7 ", 7},
        {"bytes 0-0/*", -1},  // the server does not know it
        {"bytes 0-0", -1},
        {"bytes 0-0/12a", -1},
        {"bytes 0-0/-5", -1},
        {"bytes 0-0/99999999999999999999999", -1},
        {"", -1},
    };
    // The part after "/" may have blanks around it but must be all digits and fit the result. "*",
    // a missing "/", a sign, other characters and an overflow give -1.
    for (const auto& c : cases) EXPECT_EQ(ContentRangeTotal(c.header), c.total) << c.header;
}
