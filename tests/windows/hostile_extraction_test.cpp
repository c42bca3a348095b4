// Extraction through the launcher's own host into a folder someone prepared: links planted there
// are never written through, device names are never opened, and cleaning the folder afterwards
// leaves whatever a link points at alone. Wine cannot make junctions or Windows symbolic links;
// it shows a Unix link to a folder as a reparse point (so the attribute check runs for real) and
// one to a file as a plain file, which only the resolved path gives away.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/folder_tree_win32.h"
#include "foundation/unique_handle_win32.h"
#include "package/package_file.h"
#include "package/package_writer.h"
#include "reparse_points.h"
#include "setup/launcher_extract_host_win32.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

// The launcher's host with its error box kept instead of shown.
class QuietHost : public LauncherExtractHost {
public:
    QuietHost() : LauncherExtractHost([](int, int, int, int, int, const std::string&) {}) {}
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    std::vector<std::string> Errors;
};

uint64_t WriteTimeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// A folder outside the target that links point into: one file, and a folder with one file.
struct Outside {
    Outside() {
        CreateDirectoryA(folder.File("shared").c_str(), nullptr);
        Write(Victim(), "untouched");
        Write(folder.File("shared\\inner.txt"), "inner");
        time = WriteTimeOf(Victim());
    }
    static void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(WriteFileText(path, text)) << path;
        const UniqueHandle file(
            CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        const FILETIME old{0x10000000, 0x01C00000};  // long ago, so that any write shows
        ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &old)) << path;
    }
    std::string Victim() const { return folder.File("victim.txt"); }
    void ExpectUnchanged() const {
        EXPECT_EQ(FileText(Victim()), "untouched");
        EXPECT_EQ(WriteTimeOf(Victim()), time);
        EXPECT_EQ(FileText(folder.File("shared\\inner.txt")), "inner");
        EXPECT_FALSE(FileExists(folder.File("made.txt"))) << "nothing made through a link to nothing";
        EXPECT_FALSE(FileExists(folder.File("shared\\folder-link"))) << "nothing written into a linked folder";
    }
    TestFolder folder;
    uint64_t time = 0;
};

PackageFileEntry Entry(const std::string& name, bool run = false) {
    PackageFileEntry entry;
    entry.Name = name;
    entry.Contents = "PAYLOAD";
    entry.FileTime = 0x5A2B3C4D;
    entry.IsRunFile = run;
    return entry;
}

TEST(HostileExtraction, LinksInTheTargetAreNeverWrittenThroughAndDevicesNeverOpened) {
    if (!UnderWine()) GTEST_SKIP() << "plants Unix links; on Windows the core's native tests and the attribute check cover links";
    Outside outside;
    TestFolder work;
    const std::string target = work.File("target");
    ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    UnixLinks links;
    for (const auto& [name, to] : std::vector<std::pair<std::string, std::string>>{
             {"evil.txt", outside.Victim()},
             {"Engine.exe", outside.Victim()},
             {"agent.exe", outside.Victim()},
             {"dangling.txt", outside.folder.File("made.txt")},
             {"folder-link", outside.folder.File("shared")},
         })
        ASSERT_TRUE(links.Make(target + "\\" + name, to)) << name;

    PackageLayout layout;
    layout.LanguageTable = "languages";
    layout.AgentRecord = "agent";
    layout.CompressionLevel = 0;  // names stay readable, so that two can be changed below
    layout.Files = {Entry("evil.txt"), Entry("Engine.exe", true), Entry("dangling.txt"), Entry("folder-link"),
                    Entry("NUX"),      Entry("cox1.txt"),         Entry("good.txt")};
    const std::string package = work.File("setup.exe");
    ASSERT_EQ(WritePackage(layout, package), "");
    // The builder refuses device names, so they are put in by hand, as an attacker would, with
    // the checksum left uncompared.
    {
        std::string bytes = FileText(package);
        bytes.replace(bytes.find("|NUX|"), 5, "|NUL|");
        bytes.replace(bytes.find("|cox1.txt|"), 10, "|com1.txt|");
        unsigned char raw[kTrailerLength];
        std::copy(bytes.end() - kTrailerLength, bytes.end(), raw);
        PackageTrailer trailer = PackageTrailer::Decode(raw);
        trailer.StoredChecksum = kChecksumNotCompared;
        trailer.Encode(raw);
        bytes.replace(bytes.size() - kTrailerLength, kTrailerLength, reinterpret_cast<const char*>(raw), kTrailerLength);
        ASSERT_TRUE(WriteFileText(package, bytes)) << package;
    }

    ExtractRequest request;
    request.PackagePath = package;
    request.TargetFolder = target;
    request.AgentFileName = "agent.exe";
    QuietHost host;
    const ExtractResult result = ExtractPackage(request, host);

    outside.ExpectUnchanged();
    EXPECT_EQ(result.FilesWritten, 1);
    EXPECT_EQ(result.FilesFailed, 6);
    EXPECT_EQ(FileText(target + "\\good.txt"), "PAYLOAD");
    EXPECT_EQ(result.RunName, "");  // the program's file was refused: nothing to start
    EXPECT_FALSE(result.RunFileWritten);
    EXPECT_NE(result.AgentCopyError.find("link"), std::string::npos) << result.AgentCopyError;
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_NE(host.Errors[0].find("evil.txt<P><P>Unable to save Extracted File!<P><P>it is a link"), std::string::npos)
        << host.Errors[0];
}

// Cleaning a work folder that someone gave a Unix link to a file or folder outside: under Wine
// every call given such a link acts on its target, so the link is left and the target kept.
TEST(HostileExtraction, CleaningTheFolderLeavesWhatUnixLinksPointAt) {
    if (!UnderWine()) GTEST_SKIP() << "plants Unix links";
    Outside outside;
    TestFolder work;
    const std::string folder = work.File("SETUP_1");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    Outside::Write(folder + "\\own.txt", "own");
    UnixLinks links;
    ASSERT_TRUE(links.Make(folder + "\\file-link", outside.Victim()));
    ASSERT_TRUE(links.Make(folder + "\\empty-link", outside.folder.File("empty")));
    ASSERT_TRUE(CreateDirectoryA(outside.folder.File("empty").c_str(), nullptr));

    DeleteFolderTree(folder, true);

    outside.ExpectUnchanged();
    EXPECT_TRUE(FolderExists(outside.folder.File("empty"))) << "an empty folder behind a link stays";
    EXPECT_FALSE(FileExists(folder + "\\own.txt"));
}

}  // namespace
