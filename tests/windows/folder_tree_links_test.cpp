// Deleting a folder tree never reaches through a link: a junction or symbolic link inside the
// folder, or the folder itself being one, loses the link only; what lies behind it stays as it
// was, names, contents and attributes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/folder_tree_win32.h"
#include "foundation/unique_find_win32.h"
#include "reparse_points.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

struct LinkKind {
    const char* name;
    bool (*make)(const std::string& link, const std::string& target);
    bool toFolder;
    // Whether RemoveDirectoryA and DeleteFileA remove this kind of link itself. Wine applies them
    // to a Unix link's target instead (refused here, the target holding files), so such a link
    // and the folder holding it outlive the deletion there.
    bool removedAsLink;
};

const LinkKind kLinkKinds[] = {
    {"Junction", MakeJunction, true, true},
    {"FolderSymlink", MakeFolderSymlink, true, true},
    {"FileSymlink", MakeFileSymlink, false, true},
    {"UnixFolderSymlink", MakeUnixFolderSymlink, true, false},
};

std::vector<LinkKind> FolderLinkKinds() {
    std::vector<LinkKind> kinds;
    for (const LinkKind& kind : kLinkKinds)
        if (kind.toFolder) kinds.push_back(kind);
    return kinds;
}

std::string KindName(const testing::TestParamInfo<LinkKind>& info) {
    return info.param.name;
}

void PrintTo(const LinkKind& kind, std::ostream* out) {
    *out << kind.name;
}

std::string CannotMake(const LinkKind& kind) {
    return std::string("this system cannot make a link of kind ") + kind.name + (UnderWine() ? " (Wine)" : "");
}

void WriteWithAttributes(const std::string& path, const std::string& bytes, DWORD attributes) {
    ASSERT_TRUE(WriteFileText(path, bytes)) << path;
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
}

// What a link may lead to: a folder "shared" with files of several attributes and a sub-folder,
// and a read-only file "single.txt".
void MakeTargets(const TestFolder& outside) {
    ASSERT_TRUE(CreateDirectoryA(outside.File("shared").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(outside.File("shared\\deeper").c_str(), nullptr));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(outside.File("shared\\plain.txt"), "plain", FILE_ATTRIBUTE_NORMAL));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(outside.File("shared\\locked.txt"), "locked", FILE_ATTRIBUTE_READONLY));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(outside.File("shared\\hidden.txt"), "hidden",
                                                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(outside.File("shared\\deeper\\deep.txt"), "deep", FILE_ATTRIBUTE_READONLY));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(outside.File("single.txt"), "single", FILE_ATTRIBUTE_READONLY));
}

// Everything below folder by relative name: its attributes, and a file's contents.
void Snapshot(const std::string& folder, const std::string& relative, std::map<std::string, std::string>& seen) {
    WIN32_FIND_DATAA found;
    const UniqueFind search = FindFirst(folder + "\\*.*", found);
    if (!search) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        char attributes[16];
        std::snprintf(attributes, sizeof attributes, "0x%lx", static_cast<unsigned long>(found.dwFileAttributes));
        const std::string path = folder + "\\" + name;
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        seen[relative + name] = std::string(attributes) + (isFolder ? "" : " " + FileText(path));
        if (isFolder) Snapshot(path, relative + name + "\\", seen);
    } while (FindNextFileA(search.get(), &found));
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> seen;
    Snapshot(folder, "", seen);
    return seen;
}

// The deletion removed the link itself where the system can; otherwise what is left is the link.
void ExpectLinkGone(const LinkKind& kind, const std::string& link, bool deleted) {
    if (kind.removedAsLink) {
        EXPECT_TRUE(deleted);
        EXPECT_EQ(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES);
    } else if (!deleted) {
        EXPECT_TRUE(IsReparsePoint(link)) << "what is left is the link";
    }
}

class LinkInsideFolder : public testing::TestWithParam<LinkKind> {};
class FolderThatIsALink : public testing::TestWithParam<LinkKind> {};

// The folder holds its own files, a sub-folder and the link.
TEST_P(LinkInsideFolder, OnlyTheLinkGoes) {
    const LinkKind& kind = GetParam();
    TestFolder outside, work;
    ASSERT_NO_FATAL_FAILURE(MakeTargets(outside));
    const std::string folder = work.File("deleted");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\sub").c_str(), nullptr));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(folder + "\\own.txt", "own", FILE_ATTRIBUTE_READONLY));
    ASSERT_NO_FATAL_FAILURE(WriteWithAttributes(folder + "\\sub\\own.txt", "own", FILE_ATTRIBUTE_HIDDEN));
    const std::string link = folder + "\\link";
    if (!kind.make(link, kind.toFolder ? outside.File("shared") : outside.File("single.txt")))
        GTEST_SKIP() << CannotMake(kind);
    const LinkCleanup cleanup(link);
    const std::map<std::string, std::string> before = Snapshot(outside.Path());
    ASSERT_EQ(before.size(), 7u);

    int subFolders = 0;
    const bool deleted = DeleteFolderTree(folder, true, [&](int, int, int, int, int, bool&) { ++subFolders; });

    EXPECT_EQ(Snapshot(outside.Path()), before) << "nothing behind the link changed";
    EXPECT_EQ(deleted, !FolderExists(folder));
    EXPECT_FALSE(FileExists(folder + "\\own.txt"));
    EXPECT_FALSE(FolderExists(folder + "\\sub"));
    EXPECT_EQ(subFolders, kind.toFolder ? 2 : 1) << "a link to a folder counts as a sub-folder";
    ExpectLinkGone(kind, link, deleted);
}

// Asked to delete a link to a folder, with and without a trailing separator.
TEST_P(FolderThatIsALink, OnlyTheLinkGoes) {
    const LinkKind& kind = GetParam();
    for (const char* separator : {"", "\\"}) {
        SCOPED_TRACE(std::string("separator \"") + separator + "\"");
        TestFolder outside, work;
        ASSERT_NO_FATAL_FAILURE(MakeTargets(outside));
        const std::string link = work.File("link");
        if (!kind.make(link, outside.File("shared"))) GTEST_SKIP() << CannotMake(kind);
        const LinkCleanup cleanup(link);
        const std::map<std::string, std::string> before = Snapshot(outside.Path());

        const bool deleted = DeleteFolderTree(link + separator, true);

        EXPECT_EQ(Snapshot(outside.Path()), before) << "nothing behind the link changed";
        EXPECT_EQ(deleted, !FolderExists(link));
        ExpectLinkGone(kind, link, deleted);
    }
}

INSTANTIATE_TEST_SUITE_P(FolderTreeLinks, LinkInsideFolder, testing::ValuesIn(kLinkKinds), KindName);
INSTANTIATE_TEST_SUITE_P(FolderTreeLinks, FolderThatIsALink, testing::ValuesIn(FolderLinkKinds()), KindName);

}  // namespace
