#include "foundation/path_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SeparatorCase {
    std::string path;
    bool flag;
    std::string expected;
};

TEST(PathUtilsTest, WithSeparator) {
    const std::vector<SeparatorCase> cases = {
        // A drive root keeps its separator with the flag and loses it without.
        {"C:\\", true, "C:\\"},
        {"C:\\", false, "C:"},
        {"C:", true, "C:\\"},
        {"C:", false, "C:"},
        {"C:\\Temp", true, "C:\\Temp\\"},
        {"C:\\Temp", false, "C:\\Temp"},
        {"C:\\Temp\\", true, "C:\\Temp\\"},
        {"C:\\Temp\\", false, "C:\\Temp"},
        // Only one trailing separator goes.
        {"C:\\Temp\\\\", false, "C:\\Temp\\"},
        {"C:\\Temp\\\\", true, "C:\\Temp\\\\"},
        // Paths of up to 2 characters keep what they have, and never get a second "\".
        {"\\", false, "\\"},
        {"\\", true, "\\"},
        {"a\\", false, "a\\"},
        {"a\\", true, "a\\"},
        {"ab", true, "ab\\"},
        {"a", true, "a\\"},
        {"a", false, "a"},
        {"", false, ""},
        {"", true, "\\"},
        // A network share.
        {"\\\\server\\share\\", false, "\\\\server\\share"},
        {"\\\\server\\share", true, "\\\\server\\share\\"},
        // Blanks count as characters.
        {"C:\\My Folder\\", false, "C:\\My Folder"},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE("[" + c.path + "] flag " + std::to_string(c.flag));
        EXPECT_EQ(WithSeparator(c.path, c.flag), c.expected);
        // An unknown (empty) folder stays unknown instead of becoming the root "\".
        EXPECT_EQ(FolderWithSeparator(c.path, c.flag), c.path.empty() ? "" : c.expected);
    }
}

TEST(PathUtilsTest, WithoutSeparator) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\\", ""},
        {"C:\\", "C:"},
        {"C:", "C:"},
        {"C:\\Temp\\", "C:\\Temp"},
        {"C:\\Temp", "C:\\Temp"},
        {"C:\\Temp\\\\", "C:\\Temp\\"},
        {"a\\", "a"},
        {"\\\\", "\\"},
        {"", ""},
        {"C:/Temp/", "C:/Temp/"},  // only the backslash is the separator
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE("[" + path + "]");
        EXPECT_EQ(WithoutSeparator(path), expected);
    }
}

TEST(PathUtilsTest, FileNameAndFolder) {
    struct Case {
        std::string path, name, folder;
    };
    const std::vector<Case> cases = {
        {"C:\\Program Files\\Brindle\\setup.exe", "setup.exe", "C:\\Program Files\\Brindle\\"},
        {"C:\\setup.exe", "setup.exe", "C:\\"},
        {"C:setup.exe", "setup.exe", "C:"},
        {"setup.exe", "setup.exe", ""},
        {"C:\\Temp\\", "", "C:\\Temp\\"},
        {"\\\\server\\share\\x.exe", "x.exe", "\\\\server\\share\\"},
        {"Z:/tmp/build/windows_tests.exe", "windows_tests.exe", "Z:/tmp/build/"},
        {"C:\\a.b\\noext", "noext", "C:\\a.b\\"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.path + "]");
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FolderOf(c.path) + FileNameOf(c.path), c.path);
    }
}

TEST(PathUtilsTest, DiskRootOf) {
    struct Case {
        std::string path;
        bool force;
        std::string root, normalised;
    };
    const std::vector<Case> cases = {
        {"", false, "", ""},
        {"", true, "", ""},
        // Short paths and the force flag give the drive root, upper-cased.
        {"c", false, "C:\\", "c"},
        {"d:", false, "D:\\", "d:"},
        {"c:\\Temp\\Setup", true, "C:\\", "c:\\Temp\\Setup"},
        {"C:\\", false, "C:\\", "C:\\"},
        // Two levels below the root give the first level; one level stays as it is.
        {"C:\\Temp", false, "C:\\Temp", "C:\\Temp"},
        {"C:\\Temp\\", false, "C:\\Temp", "C:\\Temp\\"},
        {"C:\\Temp\\SETUP_1\\data", false, "C:\\Temp", "C:\\Temp\\SETUP_1\\data"},
        {"C:\\Program Files\\Brindle", false, "C:\\Program Files", "C:\\Program Files\\Brindle"},
        // Forward slashes count as separators, in the result and in the path itself.
        {"C:/Temp/Setup", false, "C:\\Temp", "C:\\Temp\\Setup"},
        // A doubled separator right after the root is cut at the second one.
        {"C:\\\\Temp", false, "C:\\", "C:\\\\Temp"},
        // A network path keeps its server only: its share comes after the cut.
        {"\\\\server\\share\\dir", false, "\\\\server", "\\\\server\\share\\dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.path + "] force " + std::to_string(c.force));
        std::string path = c.path;
        EXPECT_EQ(DiskRootOf(path, c.force), c.root);
        EXPECT_EQ(path, c.normalised);
    }
}

TEST(PathUtilsTest, CleanPath) {
    struct Case {
        std::string path;
        bool drop;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"C:\\Temp\\\\Setup\\\\\\a.txt", false, "C:\\Temp\\Setup\\a.txt"},
        {"C:\\Temp\\\\", false, "C:\\Temp\\"},
        {"C:\\Temp\\\\", true, "C:\\Temp"},
        {"C:\\Temp", true, "C:\\Temp"},
        {"C:\\", true, "C:"},
        // A network path keeps its two leading separators, and only those.
        {"\\\\server\\\\share\\", false, "\\\\server\\share\\"},
        {"\\\\\\server\\share", false, "\\\\server\\share"},
        {"\\single\\\\lead", false, "\\single\\lead"},
        {"\\", true, ""},
        {"", false, ""},
        {"a/b//c", false, "a/b//c"},  // only the backslash is collapsed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.path + "] drop " + std::to_string(c.drop));
        EXPECT_EQ(CleanPath(c.path, c.drop), c.expected);
    }
}

}  // namespace
