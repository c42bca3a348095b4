/*
 * Checks how registry path text splits into a numeric predefined root and a subkey.
 * ParseRegistryPath is run in both its returning form and its out-parameter form on one table of
 * cases, and RegistryRootOf is checked against the Windows predefined key values. Blanks are
 * trimmed, case is ignored, and short and long root names are both accepted. Text not starting
 * with an HK name is wholly a subkey of HKEY_CURRENT_USER. An unknown HK name also gives
 * HKEY_CURRENT_USER, but that name is cut off.
 */
#include "foundation/registry_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RegistryPathTest, Parses) {
    struct Case {
        std::string path;
        uint32_t root;
        std::string subKey;
    };
    const std::vector<Case> cases = {
        {"HKLM\\SOFTWARE\\Microsoft\\Windows", kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Windows"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\A", kHkeyLocalMachine, "SOFTWARE\\A"},
        {"hkey_current_user\\Software\\Brindle\\Vellum\\SpanDisk", kHkeyCurrentUser,
         "Software\\Brindle\\Vellum\\SpanDisk"},
        {"  HKCR\\.txt  ", kHkeyClassesRoot, ".txt"},
        {"HKU\\.DEFAULT", kHkeyUsers, ".DEFAULT"},
        {"HKCC\\System", kHkeyCurrentConfig, "System"},
        {"HKDD\\PerfStats", kHkeyDynData, "PerfStats"},
        {"HKEY_USERS\\S-1\\x", kHkeyUsers, "S-1\\x"},
        // Without the "HK" prefix: the whole text is a key of HKEY_CURRENT_USER.
        {"Software\\Brindle", kHkeyCurrentUser, "Software\\Brindle"},
        {"SOFTWARE\\HKLM\\x", kHkeyCurrentUser, "SOFTWARE\\HKLM\\x"},
        // A root name alone, in any case.
        {"hklm", kHkeyLocalMachine, ""},
        {"HKEY_CLASSES_ROOT", kHkeyClassesRoot, ""},
        {"Hkey_Dyn_Data", kHkeyDynData, ""},
        // Unknown root names fall back to HKEY_CURRENT_USER.
        {"HKXX\\Software", kHkeyCurrentUser, "Software"},
        {"HKEY_LOCAL_MACHINE_X", kHkeyCurrentUser, ""},
        {"", kHkeyCurrentUser, ""},
        // Only the first "\" splits.
        {"HKLM\\\\a", kHkeyLocalMachine, "\\a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.path + "]");
        const RegistryPath parsed = ParseRegistryPath(c.path);
        EXPECT_EQ(parsed.Root, c.root);
        EXPECT_EQ(parsed.SubKey, c.subKey);
        // The out-parameters start non-empty (root 0, subKey "old") so each case shows the call
        // overwrites both, including where the expected subkey is empty.
        uint32_t root = 0;
        std::string subKey = "old";
        ParseRegistryPath(c.path, root, subKey);
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(subKey, c.subKey);
    }
}

TEST(RegistryPathTest, RootValuesMatchThePredefinedKeys) {
    EXPECT_EQ(RegistryRootOf("HKCR"), 0x80000000u);
    EXPECT_EQ(RegistryRootOf("HKCU"), 0x80000001u);
    EXPECT_EQ(RegistryRootOf("HKLM"), 0x80000002u);
    EXPECT_EQ(RegistryRootOf("HKU"), 0x80000003u);
    EXPECT_EQ(RegistryRootOf("HKCC"), 0x80000005u);
    EXPECT_EQ(RegistryRootOf("HKDD"), 0x80000006u);
    // HKPD is not among the recognised names, so like HKXX it falls back to the HKEY_CURRENT_USER
    // value 0x80000001.
    EXPECT_EQ(RegistryRootOf("HKPD"), 0x80000001u);
}

}  // namespace
