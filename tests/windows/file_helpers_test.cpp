// The file helpers on the real file system: sizes, partial reads, writes in pieces, appends,
// file dates, folder trees, searches, free space and the CD eject.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/debug_output_win32.h"
#include "foundation/disk_drive_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/file_search_win32.h"
#include "foundation/file_time_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"
#include "message_window.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

// 2021-06-15 10:30:20 as a packed file-system date: date in the high word, time in the low one.
constexpr uint32_t kPackedDate = ((((2021 - 1980) << 9) | (6 << 5) | 15) << 16) | ((10 << 11) | (30 << 5) | (20 / 2));
constexpr char kPackedStamp[] = "2021-06-15 10:30:20";

// The local modification time of a file as "YYYY-MM-DD hh:mm:ss" ("" when it cannot be read).
std::string LocalStamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME time{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

void MakeFolders(const std::string& base, const std::vector<std::string>& relatives) {
    for (const std::string& relative : relatives)
        ASSERT_TRUE(CreateDirectoryA((base + "\\" + relative).c_str(), nullptr)) << relative;
}

std::string Pattern(size_t length) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(i * 7 + i / 251);
    return text;
}

// Removes what a test left below its folder (the test folder itself only removes files).
struct SubFolders {
    const TestFolder& folder;
    std::vector<std::string> names;
    ~SubFolders() {
        for (const std::string& name : names) DeleteFolderTree(folder.File(name), true);
    }
};

// Records the calls of a progress callback and sets the stop flag on a chosen call.
struct ProgressLog {
    struct Call {
        int mode, low, high, position, step;
    };
    std::vector<Call> calls;
    int stopOnCall = -1;
    FileProgress Callback() {
        return [this](int mode, int low, int high, int position, int step, bool& stop) {
            calls.push_back({mode, low, high, position, step});
            if (static_cast<int>(calls.size()) - 1 == stopOnCall) stop = true;
        };
    }
    std::vector<int> Positions() const {
        std::vector<int> positions;
        for (const Call& call : calls) positions.push_back(call.position);
        return positions;
    }
};

TEST(FileHelpers, FileSizeByName) {
    TestFolder folder;
    ASSERT_TRUE(WriteFileText(folder.File("five.bin"), Pattern(5000)));
    ASSERT_TRUE(WriteFileText(folder.File("empty.bin"), ""));
    ASSERT_TRUE(WriteFileText(folder.File("hidden.bin"), "123"));
    SetFileAttributesA(folder.File("hidden.bin").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
    const struct {
        std::string path;
        int64_t size;
    } cases[] = {
        {folder.File("five.bin"), 5000},
        {folder.File("empty.bin"), 0},
        {folder.File("hidden.bin"), 3},  // any attribute
        {folder.File("missing.bin"), 0},
        {folder.File("no\\such\\folder.bin"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileSizeByName(c.path), c.size);
    }
    SetFileAttributesA(folder.File("hidden.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FileHelpers, ReadFilePart) {
    TestFolder folder;
    const std::string path = folder.File("hundred.bin");
    const std::string bytes = Pattern(100);
    ASSERT_TRUE(WriteFileText(path, bytes));
    const struct {
        int64_t max, offset;
        std::string expected;
    } cases[] = {
        {0, 0, bytes},                   // no limit: the whole file
        {10, 0, bytes.substr(0, 10)},    // at most the limit
        {0, 90, bytes.substr(90)},       // from the offset to the end
        {50, 90, bytes.substr(90)},      // a limit past the end reads to the end
        {1, 99, bytes.substr(99)},       // the last byte
        {0, 100, ""},                    // the offset must lie below the size
        {0, 150, ""},
        {0, -1, ""},                     // a negative offset reads nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("max " + std::to_string(c.max) + " offset " + std::to_string(c.offset));
        std::string text = "left over";
        EXPECT_EQ(ReadFilePart(path, c.max, text, c.offset), !c.expected.empty());
        EXPECT_EQ(text, c.expected);
    }
    std::string text = "left over";
    EXPECT_FALSE(ReadFilePart(folder.File("missing.bin"), 0, text, 0));
    EXPECT_EQ(text, "");

    // A writer holding the file open does not keep the reader out.
    UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.Valid());
    EXPECT_TRUE(ReadFilePart(path, 5, text, 20));
    EXPECT_EQ(text, bytes.substr(20, 5));
}

TEST(FileHelpers, WriteStringToFilePiecesSeenByTheCallback) {
    TestFolder folder;
    const struct {
        size_t length;
        std::vector<int> positions;
    } cases[] = {
        // Short texts go in pieces of 1 KiB when someone watches.
        {5000, {0, 1024, 2048, 3072, 4096, 5000}},
        // Long ones in tenths of their length.
        {3 * 1048576, {0, 314572, 629144, 943716, 1258288, 1572860, 1887432, 2202004, 2516576, 2831148, 3145720, 3145728}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string path = folder.File("pieces.bin");
        const std::string text = Pattern(c.length);
        ProgressLog log;
        EXPECT_TRUE(WriteStringToFile(path, text, kPackedDate, false, log.Callback()));
        EXPECT_EQ(log.Positions(), c.positions);
        for (const ProgressLog::Call& call : log.calls) {
            EXPECT_EQ(call.mode, 0);
            EXPECT_EQ(call.low, 0);
            EXPECT_EQ(call.high, static_cast<int>(c.length));
            EXPECT_EQ(call.step, 1);
        }
        EXPECT_EQ(FileText(path), text);
        EXPECT_EQ(LocalStamp(path), kPackedStamp);
    }
    // Without a callback a long text arrives just the same.
    const std::string big = Pattern(3 * 1048576 + 17);
    EXPECT_TRUE(WriteStringToFile(folder.File("big.bin"), big, 0, false, {}));
    EXPECT_EQ(FileText(folder.File("big.bin")), big);
}

TEST(FileHelpers, WriteStringToFileReplacesOrAppends) {
    TestFolder folder;
    const std::string path = folder.File("text.txt");
    ASSERT_TRUE(WriteFileText(path, "old and longer content"));
    EXPECT_TRUE(WriteStringToFile(path, "new", 0, false, {}));
    EXPECT_EQ(FileText(path), "new");
    EXPECT_TRUE(WriteStringToFile(path, "+more", 0, true, {}));
    EXPECT_EQ(FileText(path), "new+more");

    // Appending creates a missing file, also while watched, and while others have it open.
    const std::string created = folder.File("created.txt");
    ProgressLog log;
    EXPECT_TRUE(WriteStringToFile(created, "first", 0, true, log.Callback()));
    UniqueHandle other(CreateFileA(created.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other.Valid());
    EXPECT_TRUE(WriteStringToFile(created, "|second", 0, true, {}));
    other.Reset();
    EXPECT_EQ(FileText(created), "first|second");
    EXPECT_EQ(log.Positions(), (std::vector<int>{0, 5}));

    EXPECT_FALSE(WriteStringToFile(folder.File("no\\such\\folder.txt"), "x", 0, false, {}));
}

TEST(FileHelpers, WriteStringToFileStopsWhenTheCallbackSaysSo) {
    TestFolder folder;
    const std::string path = folder.File("stopped.bin");
    const std::string text = Pattern(5000);
    ProgressLog log;
    log.stopOnCall = 2;  // after the second piece
    EXPECT_FALSE(WriteStringToFile(path, text, kPackedDate, false, log.Callback()));
    EXPECT_EQ(log.Positions(), (std::vector<int>{0, 1024, 2048}));
    EXPECT_EQ(FileText(path), text.substr(0, 2048));
    EXPECT_NE(LocalStamp(path), kPackedStamp) << "an incomplete file keeps the time the system gave it";
}

TEST(FileHelpers, AppendToFile) {
    TestFolder folder;
    const std::string path = folder.File("append.txt");
    EXPECT_TRUE(AppendToFile(path, "abc", 0));  // a missing file is created
    // Another reader and writer may hold the file open meanwhile.
    UniqueHandle other(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other.Valid());
    EXPECT_TRUE(AppendToFile(path, "def", kPackedDate));
    other.Reset();
    EXPECT_EQ(LocalStamp(path), kPackedStamp);
    EXPECT_TRUE(AppendToFile(path, "", 0));
    EXPECT_EQ(FileText(path), "abcdef");
    EXPECT_TRUE(AppendToFile(path, "g", 0));
    EXPECT_NE(LocalStamp(path), kPackedStamp) << "date 0 leaves the time to the system";
    EXPECT_FALSE(AppendToFile(folder.File("no\\such\\folder.txt"), "x", 0));
}

TEST(FileHelpers, FileTimes) {
    TestFolder folder;
    const std::string source = folder.File("source.txt"), copy = folder.File("copy.txt");
    ASSERT_TRUE(WriteFileText(source, "s"));
    ASSERT_TRUE(WriteFileText(copy, "c"));
    const std::string systemStamp = LocalStamp(copy);
    EXPECT_TRUE(SetPackedFileTime(copy, 0));
    EXPECT_EQ(LocalStamp(copy), systemStamp);
    EXPECT_TRUE(SetPackedFileTime(source, kPackedDate));
    EXPECT_EQ(LocalStamp(source), kPackedStamp);
    EXPECT_TRUE(CopyFileTime(source, copy));
    EXPECT_EQ(LocalStamp(copy), kPackedStamp);
    EXPECT_FALSE(SetPackedFileTime(folder.File("missing.txt"), kPackedDate));
    EXPECT_FALSE(CopyFileTime(folder.File("missing.txt"), copy));
    EXPECT_FALSE(CopyFileTime(source, folder.File("missing.txt")));
    EXPECT_FALSE(FileExists(folder.File("missing.txt")));
}

TEST(FileHelpers, DeleteFolderTree) {
    TestFolder folder;
    ProgressLog log;
    EXPECT_FALSE(DeleteFolderTree(folder.File("never_made"), true, log.Callback())) << "nothing was there to delete";
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(DeleteFolderTree("", true));

    // Three sub-folders, one of them nested, with files of every attribute.
    const std::string tree = folder.File("tree");
    SubFolders cleanup{folder, {"tree"}};
    MakeFolders(folder.Path(), {"tree", "tree\\one", "tree\\one\\deep", "tree\\two", "tree\\three"});
    for (const char* file : {"tree\\top.txt", "tree\\one\\deep\\a.txt", "tree\\two\\b.txt"})
        ASSERT_TRUE(WriteFileText(folder.File(file), "x")) << file;
    SetFileAttributesA(folder.File("tree\\top.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(folder.File("tree\\one\\deep\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);

    // Stopped after the first sub-folder: that one is gone, the others and the top stay.
    log.stopOnCall = 0;
    EXPECT_FALSE(DeleteFolderTree(tree, true, log.Callback()));
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(FolderExists(tree));
    EXPECT_FALSE(FileExists(folder.File("tree\\top.txt"))) << "the top's files go before the sub-folders";
    int left = 0;
    for (const char* sub : {"tree\\one", "tree\\two", "tree\\three"}) left += FolderExists(folder.File(sub));
    EXPECT_EQ(left, 2);

    MakeFolders(folder.Path(), {"tree\\four"});
    ProgressLog full;
    EXPECT_TRUE(DeleteFolderTree(tree, true, full.Callback()));
    EXPECT_FALSE(FolderExists(tree));
    ASSERT_EQ(full.calls.size(), 3u) << "once per remaining sub-folder, not for deeper ones";
    for (const ProgressLog::Call& call : full.calls) {
        EXPECT_EQ(call.mode, 1);
        EXPECT_EQ(call.low + call.high + call.position + call.step, 0);
    }
}

TEST(FileHelpers, CreateFolderTree) {
    TestFolder folder;
    SubFolders cleanup{folder, {"a"}};
    ASSERT_TRUE(WriteFileText(folder.File("file.txt"), "x"));
    const struct {
        std::string path;
        bool made;
    } cases[] = {
        {folder.File("a\\b\\c"), true},        // every missing parent too
        {folder.File("a\\b\\c"), true},        // already there
        {folder.File("a\\d\\"), true},         // a trailing separator
        {folder.File("a\\\\e"), true},         // a doubled separator
        {folder.File("file.txt\\sub"), false}, // below a file
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CreateFolderTree(c.path), c.made);
        if (c.made) {
            EXPECT_TRUE(FolderExists(c.path));
        }
    }
}

TEST(FileHelpers, TreeSearches) {
    TestFolder folder;
    SubFolders cleanup{folder, {"a", "z", "Alpha"}};
    MakeFolders(folder.Path(), {"a", "a\\b", "z", "Alpha", "Alpha\\Beta", "Alpha\\Beta\\Gamma"});
    ASSERT_TRUE(WriteFileText(folder.File("a\\b\\deep.txt"), "1"));
    ASSERT_TRUE(WriteFileText(folder.File("z\\deep.txt"), "2"));
    ASSERT_TRUE(WriteFileText(folder.File("a\\twice.txt"), "3"));
    ASSERT_TRUE(WriteFileText(folder.File("twice.txt"), "4"));
    ASSERT_TRUE(WriteFileText(folder.File("Alpha\\Beta\\Gamma\\Delta"), "a file, not a folder"));

    const struct {
        std::string name, found;
    } files[] = {
        {"deep.txt", folder.File("a\\b\\deep.txt")},  // depth-first: a\b comes before z
        {"twice.txt", folder.File("twice.txt")},      // the folder itself first
        {"missing.txt", ""},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        std::string found;
        EXPECT_EQ(FindFileInTree(folder.Path(), c.name, found), !c.found.empty());
        if (!c.found.empty()) {
            EXPECT_TRUE(SameTextCI(found, c.found)) << found;
        }
    }
    std::string found;
    EXPECT_TRUE(FindFileInTree(folder.Path() + "\\", "deep.txt", found)) << "a trailing separator is fine";
    EXPECT_TRUE(SameTextCI(found, folder.File("a\\b\\deep.txt"))) << found;

    const std::string own = folder.Path().substr(folder.Path().rfind('\\') + 1);
    const struct {
        std::string relative, found;
    } folders[] = {
        {"beta\\GAMMA", folder.File("Alpha\\Beta\\Gamma")},  // case does not matter
        {"Beta\\", folder.File("Alpha\\Beta")},
        {"Alpha", folder.File("Alpha")},
        {own, folder.Path()},  // the folder itself first
        {"eta", ""},            // only whole names
        {"Gamma\\Delta", ""},   // files are no folders
    };
    for (const auto& c : folders) {
        SCOPED_TRACE(c.relative);
        std::string hit;
        EXPECT_EQ(FindFolderInTree(folder.Path(), c.relative, hit), !c.found.empty());
        if (!c.found.empty()) {
            EXPECT_TRUE(SameTextCI(hit, c.found)) << hit;
        }
    }
}

// The test folder lies on C:, a fixed disk, which the drive search reaches first. A miss on
// fixed disks would walk every fixed drive, so misses are tried on a type no drive has here.
TEST(FileHelpers, DriveSearches) {
    ASSERT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    TestFolder folder;
    const std::string unique = folder.Path().substr(folder.Path().rfind('\\') + 1);
    SubFolders cleanup{folder, {"sub"}};
    MakeFolders(folder.Path(), {"sub", "sub\\Inner"});
    const std::string name = unique + ".txt";
    ASSERT_TRUE(WriteFileText(folder.File("sub\\" + name), "x"));

    std::string found;
    EXPECT_TRUE(FindFileOnDrives(name, DRIVE_FIXED, found));
    EXPECT_TRUE(SameTextCI(found, folder.File("sub\\" + name))) << found;
    found.clear();
    EXPECT_TRUE(FindFolderOnDrives(unique + "\\sub\\inner", DRIVE_FIXED, found));
    EXPECT_TRUE(SameTextCI(found, folder.File("sub\\Inner"))) << found;

    EXPECT_FALSE(FindFileOnDrives(name, DRIVE_CDROM, found));
    EXPECT_FALSE(FindFolderOnDrives(unique, DRIVE_CDROM, found));

    // An absolute folder is only ever itself.
    found.clear();
    EXPECT_TRUE(FindFolderOnDrives(folder.File("sub"), DRIVE_FIXED, found));
    EXPECT_EQ(found, folder.File("sub"));
    EXPECT_FALSE(FindFolderOnDrives(folder.File("sub"), DRIVE_CDROM, found));
    EXPECT_FALSE(FindFolderOnDrives(folder.File("missing"), DRIVE_FIXED, found));
}

TEST(FileHelpers, DiskFreeBytes) {
    TestFolder folder;
    ASSERT_TRUE(WriteFileText(folder.File("file.txt"), "x"));
    for (const std::string& path : {std::string("C:\\"), std::string("c:"), folder.Path(), folder.File("file.txt"),
                                    std::string("C:/windows/system32")}) {
        SCOPED_TRACE(path);
        EXPECT_GT(DiskFreeBytes(path), 0.0);
    }
    // The free space is that of the disk, whatever folder of it is asked about.
    EXPECT_NEAR(DiskFreeBytes(folder.Path()), DiskFreeBytes("C:\\"), 64.0 * 1048576);
    EXPECT_EQ(DiskFreeBytes("Q:\\nothing\\here"), 0.0);
}

TEST(FileHelpers, EjectCDOnlyForCDDrives) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    TestFolder folder;
    for (const std::string& path : {std::string("C:\\"), folder.Path(), std::string(""), std::string("1:\\"),
                                    std::string("Q:\\"), std::string("\\\\server\\share")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(EjectCD(path));
    }
    DebugWrite("ejects done");
    ASSERT_TRUE(viewer.WaitFor("ejects done"));
    EXPECT_EQ(viewer.Count("EjectCD-"), 0) << "no device is opened for a drive that is no CD drive";
}

}  // namespace
