// Extraction through the launcher's host as the user meets it: the main bar moves, the request
// for the next disk and the error box appear as the program's message box, and the test plays
// the user who inserts the disk, gives up, or reads the error.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "foundation/folder_tree_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/unique_handle_win32.h"
#include "foundation/unique_window_win32.h"
#include "lang/language_defaults.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "package/package_file.h"
#include "package/package_writer.h"
#include "polling.h"
#include "setup/launcher_extract_host_win32.h"
#include "support/file_text.h"
#include "test_support.h"
#include "ui/progress_window_win32.h"

namespace {

// 2020-02-29 23:58:40, packed: date high, time low.
constexpr uint32_t kReadmeTime = ((((2020 - 1980) << 9) | (2 << 5) | 29) << 16) | ((23 << 11) | (58 << 5) | (40 / 2));

std::string Pattern(size_t length) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(i * 13 + i / 97);
    return text;
}

// Writes bytes as a package file whose trailer is changed by `change`, with the checksum
// summed anew, as a builder would have written it.
void WriteRestamped(const std::string& path, std::string bytes, const std::function<void(PackageTrailer&)>& change) {
    ASSERT_GE(bytes.size(), kTrailerLength);
    const size_t at = bytes.size() - kTrailerLength;
    unsigned char raw[kTrailerLength];
    std::memcpy(raw, bytes.data() + at, kTrailerLength);
    PackageTrailer trailer = PackageTrailer::Decode(raw);
    change(trailer);
    for (int pass = 0; pass < 2; ++pass) {  // the sum leaves the trailer out, so it can be stored after
        if (pass == 1) trailer.StoredChecksum = PackageChecksum(path, kTrailerLength);
        trailer.Encode(raw);
        std::memcpy(bytes.data() + at, raw, kTrailerLength);
        ASSERT_TRUE(WriteFileText(path, bytes)) << path;
    }
}

PackageFileEntry Entry(const std::string& name, const std::string& contents, uint32_t time = 0, bool run = false) {
    PackageFileEntry entry;
    entry.Name = name;
    entry.Contents = contents;
    entry.FileTime = time;
    entry.IsRunFile = run;
    return entry;
}

class LauncherExtractHostTest : public testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        parent.Reset(CreateWindowExA(0, "Static", "progress", WS_OVERLAPPED, 0, 0, 492, 110, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr));
        ASSERT_NE(parent.Get(), nullptr);
        LauncherControls() = CreateProgressControls(parent.Get(), 0);
        RegisterAutoPlayCancel(false);
        request.TargetFolder = folder.File("target");
        // The texts the launcher takes when the package's language table has none.
        request.ButtonTexts = BuiltInLanguageText("BtnText");
        request.DiskCaption = BuiltInLanguageText("Attention");
        request.DiskPrompt = BuiltInLanguageText("s8");
    }
    void TearDown() override {
        DeleteFolderTree(folder.File("target"), true);
        LauncherControls() = ProgressControls();
        parent.Reset();
    }

    // Volume 1 (pkg.001) holds readme.txt and the program to start, volume 2 data.bin; volume 2
    // is staged under another name until the user "inserts" it. The first trailer counts the
    // steps of the whole set: two files, the volume change, one file.
    void WriteVolumeSet() {
        PackageLayout one;
        one.LanguageTable = "languages";
        one.AgentRecord = "agent";
        one.Options = kOptContinuesOnNextVolume;
        one.Files = {Entry("readme.txt", "first volume\r\n", kReadmeTime), Entry("go.exe", "MZ program", 0, true)};
        const std::string first = folder.File("pkg.001");
        ASSERT_EQ(WritePackage(one, first), "");
        WriteRestamped(first, FileText(first), [](PackageTrailer& trailer) { trailer.FileCount = 4; });

        // A later volume carries file records only: its entries count on from the first volume's.
        PackageLayout two;
        two.Files = {Entry("data.bin", Pattern(70000))};
        ASSERT_EQ(WritePackage(two, staged), "");
        std::string bytes = FileText(staged);
        bytes.erase(0, 8);  // the two empty header blocks
        WriteRestamped(staged, bytes, [](PackageTrailer&) {});
        request.PackagePath = first;
    }

    void InsertSecondVolume() const { ASSERT_TRUE(CopyFileA(staged.c_str(), folder.File("pkg.002").c_str(), FALSE)); }
    std::string Target(const std::string& name) const { return request.TargetFolder + "\\" + name; }
    LRESULT MainBarPosition() const { return SendMessageA(LauncherControls().MainBar, PBM_GETPOS, 0, 0); }
    LRESULT MainBarRange() const { return SendMessageA(LauncherControls().MainBar, PBM_GETRANGE, FALSE, 0); }

    // Checks the disk request as the user reads it: the caption, the title line and the disk
    // number in bold, the rest plain, OK and Cancel.
    static void ExpectDiskRequest(const BoxView& view, int disk) {
        ASSERT_NE(view.Box, nullptr);
        EXPECT_EQ(view.Caption, "Attention");
        const std::string number = "DISK #" + std::to_string(disk);
        EXPECT_EQ(view.Plain, "ATTENTION\r\n\r\nPlease insert " + number + " and press OK to continue\r\n");
        EXPECT_TRUE(IsBold(view.Text, 0, 9)) << "the title line";
        const int at = static_cast<int>(view.Plain.find(number));
        ASSERT_GT(at, 0);
        EXPECT_TRUE(IsBold(view.Text, at, at + static_cast<int>(number.size())));
        EXPECT_FALSE(IsBold(view.Text, at - 7, at - 1)) << "\"insert\" stays normal";
        EXPECT_FALSE(IsBold(view.Text, at + static_cast<int>(number.size()) + 1, at + static_cast<int>(number.size()) + 4));
        EXPECT_EQ(view.Captions, (std::vector<std::string>{"&OK", "&Cancel"}));
    }

    TestFolder folder;
    std::string staged = folder.File("staged.bin");
    ExtractRequest request;
    LauncherExtractHost host;
    UniqueWindow parent;
};

TEST_F(LauncherExtractHostTest, MissingVolumeIsAskedForUntilTheUserInsertsIt) {
    WriteVolumeSet();
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    ExtractResult result;
    const int boxes = PlayBoxes([&] { result = ExtractPackage(request, host); },
                                [&](int index, const BoxView& view) {
                                    ExpectDiskRequest(view, 2);
                                    // The first volume is out before the second is asked for.
                                    EXPECT_EQ(FileText(Target("readme.txt")), "first volume\r\n");
                                    EXPECT_TRUE(FileExists(Target("go.exe")));
                                    EXPECT_FALSE(FileExists(Target("data.bin")));
                                    EXPECT_NE(AutoPlayCancelMessage(), 0u) << "AutoPlay is held off while asking";
                                    // OK without the disk only brings the request back.
                                    if (index == 1) InsertSecondVolume();
                                    Press(view, index < 2 ? "&OK" : "&Cancel");
                                });
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(result.RunName, "go.exe*");
    EXPECT_TRUE(result.ChecksumOk);
    EXPECT_FALSE(result.Declined);
    EXPECT_EQ(result.FilesWritten, 3);
    EXPECT_EQ(FileText(Target("data.bin")), Pattern(70000));

    // The file's date is the packed one; the bar shows every step of the set.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME time{};
    ASSERT_TRUE(GetFileAttributesExA(Target("readme.txt").c_str(), GetFileExInfoStandard, &data));
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &time);
    EXPECT_EQ((std::vector<int>{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond}),
              (std::vector<int>{2020, 2, 29, 23, 58, 40}));
    EXPECT_EQ(MainBarRange(), 4);
    EXPECT_EQ(MainBarPosition(), 4);

    // The extraction's lines reach the debug output.
    EXPECT_TRUE(viewer.WaitFor("UnCompressTime: "));
    EXPECT_EQ(viewer.Count("FileInfo.FilesCount=4\r\n"), 1);
    EXPECT_EQ(viewer.Count("EjectCD-"), 0) << "the package's drive is no CD drive";
}

TEST_F(LauncherExtractHostTest, CancelledDiskRequestEndsWithoutAProgramToStart) {
    WriteVolumeSet();
    ExtractResult result;
    const int boxes = PlayBoxes([&] { result = ExtractPackage(request, host); },
                                [&](int, const BoxView& view) {
                                    ExpectDiskRequest(view, 2);
                                    Press(view, "&Cancel");
                                });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(result.RunName, "") << "nothing is started after a declined disk";
    EXPECT_TRUE(result.Declined);
    EXPECT_TRUE(result.ChecksumOk) << "the first volume was fine";
    EXPECT_TRUE(FileExists(Target("readme.txt")));
    EXPECT_TRUE(FileExists(Target("go.exe")));
    EXPECT_FALSE(FileExists(Target("data.bin")));
    EXPECT_EQ(MainBarPosition(), 3);  // two files and the volume change
}

TEST_F(LauncherExtractHostTest, OnlyTheFirstFailedWriteShowsAnErrorBox) {
    PackageLayout layout;
    layout.LanguageTable = "languages";
    layout.AgentRecord = "agent";
    layout.Files = {Entry("locked1.txt", Pattern(1234)), Entry("locked2.txt", Pattern(99)), Entry("free.txt", "free")};
    request.PackagePath = folder.File("single.bin");
    ASSERT_EQ(WritePackage(layout, request.PackagePath), "");

    // Another program holds both files open without sharing, so neither can be extended.
    ASSERT_TRUE(CreateFolderTree(request.TargetFolder));
    std::vector<UniqueHandle> holders;
    for (const char* name : {"locked1.txt", "locked2.txt"}) {
        UniqueHandle file(CreateFileA(Target(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.Valid());
        DWORD written = 0;
        WriteFile(file.Get(), "old", 3, &written, nullptr);
        holders.push_back(std::move(file));
    }

    int failures = 0;
    request.FailureCount = &failures;
    ExtractResult result;
    const int boxes = PlayBoxes([&] { result = ExtractPackage(request, host); },
                                [&](int, const BoxView& view) {
                                    EXPECT_EQ(view.Caption, "Error");
                                    const std::string& text = view.Plain;
                                    EXPECT_EQ(text.rfind("ERROR\r\n\r\n" + Target("locked1.txt") +
                                                             "\r\n\r\nUnable to save Extracted File!\r\n\r\n",
                                                         0),
                                              0u)
                                        << text;
                                    EXPECT_NE(text.find("\r\n  Data Size: \t1234 Bytes\r\n  File Size:  \t3 Bytes\r\n"
                                                        "  Bytes Free: \t"),
                                              std::string::npos)
                                        << text;
                                    const size_t free = text.find("Bytes Free: \t") + 13;
                                    EXPECT_GT(std::atof(text.c_str() + free), 0.0) << "the disk's free bytes";
                                    EXPECT_EQ(view.Captions, std::vector<std::string>{"&OK"});
                                    Press(view, "&OK");
                                });
    holders.clear();
    EXPECT_EQ(boxes, 1) << "the second failure is counted, not shown";
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(result.FilesFailed, 2);
    EXPECT_EQ(result.FilesWritten, 1);
    EXPECT_EQ(FileText(Target("free.txt")), "free") << "extraction goes on after a failure";
    EXPECT_EQ(FileText(Target("locked1.txt")), "old");
}

}  // namespace
