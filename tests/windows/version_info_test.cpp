// File versions of real files, checked against the version resource read directly.
#include "foundation/version_info_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/module_path_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_module_win32.h"
#include "message_window.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

// Builds the full path of a file in the Windows system folder, e.g. "kernel32.dll" becomes the
// system folder followed by "\kernel32.dll".
std::string SystemFile(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

// The fixed file version found in the file's RT_VERSION resource without the version
// library: the VS_FIXEDFILEINFO block begins with the signature 0xFEEF04BD. "" when the
// file has no version resource.
std::string ResourceVersion(const std::string& path) {
    // The file is mapped only as data, so none of its code runs; a file that is not a loadable
    // image gives a null handle and so "".
    const UniqueModule image(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const HMODULE module = image.Get();
    if (module == nullptr) return "";
    std::string version;
    // Looks only at the version resource with id 1. The scan moves 4 bytes at a time because the
    // fixed block is DWORD-aligned, and it stops while 16 bytes still fit so the four words read
    // stay inside the resource.
    if (const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16))) {
        const auto* bytes =
            static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
        const DWORD size = SizeofResource(module, resource);
        for (DWORD at = 0; bytes != nullptr && at + 16 <= size; at += 4) {
            DWORD words[4];
            std::memcpy(words, bytes + at, sizeof words);
            // After the signature come the structure version, the high file-version word and the
            // low one: words[2] 0x000A0000 and words[3] 0x4A640001 give "10.0.19044.1".
            if (words[0] == 0xFEEF04BD) {
                version = IntText(HIWORD(words[2])) + "." + IntText(LOWORD(words[2])) + "." +
                          IntText(HIWORD(words[3])) + "." + IntText(LOWORD(words[3]));
                break;
            }
        }
    }
    return version;
}

// GetExeVersion is compared with the independent read above, both in full and trimmed to its
// leading numbers.
TEST(VersionInfoTest, SystemLibraries) {
    for (const char* name : {"kernel32.dll", "user32.dll"}) {
        const std::string path = SystemFile(name);
        const std::string expected = ResourceVersion(path);
        SCOPED_TRACE(path + " " + expected);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(GetExeVersion(path, 1, 4), expected);
        EXPECT_EQ(GetExeVersion(path), expected);
        // Shaped: the first numbers, zero-padded.
        const std::string first = TextBefore(expected, ".");
        const std::string second = TextBefore(TextAfter(expected, "."), ".");
        // With expected "10.0.19044.1", (1, 2) must give "10.0" and (3, 1) the first number padded
        // to three digits, "010".
        EXPECT_EQ(GetExeVersion(path, 1, 2), first + "." + second);
        EXPECT_EQ(GetExeVersion(path, 3, 1), ZeroPad(first, 3));
    }
}

// A text file named .exe has no resource. Each failed read is reported on the debug output with
// the path, and Clear lets the second check see only the missing file's report.
TEST(VersionInfoTest, FileWithoutVersionResource) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    TestFolder folder;
    const std::string plain = folder.File("plain.exe");
    ASSERT_TRUE(WriteFileText(plain, "not a program at all"));
    EXPECT_EQ(GetExeVersion(plain, 1, 4), "");
    EXPECT_EQ(GetExeVersion(plain, 2, 3), "");
    const std::string text = viewer.Text();
    EXPECT_NE(text.find(" --- Utils.GetExeVersion() --- " + plain + " --- "), std::string::npos)
        << text;
    viewer.Clear();

    EXPECT_EQ(GetExeVersion(folder.File("missing.exe")), "");
    EXPECT_NE(viewer.Text().find("Utils.GetExeVersion() --- " + folder.File("missing.exe")),
              std::string::npos)
        << viewer.Text();
}

// An empty name reads the running test program's own file. The log line is expected only when that
// file has no version.
TEST(VersionInfoTest, EmptyNameMeansThisProgram) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    // The test program carries no version resource; whatever it has, both reads agree.
    EXPECT_EQ(GetExeVersion(""), ResourceVersion(OwnExePath()));
    if (ResourceVersion(OwnExePath()).empty()) {
        EXPECT_NE(viewer.Text().find("Utils.GetExeVersion() --- " + OwnExePath()),
                  std::string::npos)
            << viewer.Text();
    }
}

}  // namespace
