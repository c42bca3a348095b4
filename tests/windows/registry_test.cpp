// Registry values that the test writes itself under HKCU\Software\VellumTest.
#include "foundation/registry_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/unique_reg_key_win32.h"

namespace {

// Created in SetUp and deleted in TearDown, so each test starts with no values under it.
constexpr char kTestKey[] = "Software\\VellumTest";

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // Full access is needed because the tests write values through this handle.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, key_.Receive(), nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        // Closes the handle before deleting the key.
        key_.Reset();
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
    }
    // Stores the bytes exactly as given, including any terminating zero the caller adds, so a test
    // fully controls what the registry holds.
    void Set(const std::string& name, DWORD type, const std::string& bytes) {
        ASSERT_EQ(RegSetValueExA(key_.Get(), name.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    void SetDword(const std::string& name, DWORD value) {
        // Stores the DWORD as its four bytes in memory order.
        Set(name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value));
    }

    UniqueRegKey key_;
};

TEST_F(RegistryTest, StringValues) {
    // Thirteen bytes: the twelve characters plus the terminating zero.
    Set("Name", REG_SZ, std::string("Vellum Setup\0", 13));
    EXPECT_EQ(ReadRegistryString("HKEY_CURRENT_USER\\Software\\VellumTest", "Name", "def"),
              "Vellum Setup");
    // Both the abbreviated root name and the value name are matched without regard to letter case.
    EXPECT_EQ(ReadRegistryString("hkcu\\Software\\VellumTest", "name", "def"), "Vellum Setup");
    // Without a root name the key is one of HKEY_CURRENT_USER.
    EXPECT_EQ(ReadRegistryString("  Software\\VellumTest ", "Name", "def"), "Vellum Setup");
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Name", "def", true),
              "Vellum Setup");
    // Not expanded, and stored without its terminating zero.
    Set("Path", REG_EXPAND_SZ, "%TEMP%\\x");
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Path", "def"), "%TEMP%\\x");
    // Other types read up to the first zero byte.
    Set("Bytes", REG_BINARY, std::string("ab\0cd", 5));
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Bytes", "def"), "ab");
    Set("Empty", REG_SZ, std::string("\0", 1));
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Empty", "def"), "");
}

TEST_F(RegistryTest, NumbersAndLists) {
    SetDword("ForcePrompt", 1);
    // 4000000000 is above the signed 32-bit range, and it must be read back as an unsigned number.
    SetDword("Big", 4000000000u);
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "ForcePrompt", "def"), "1");
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Big", "def"), "4000000000");

    Set("List", REG_MULTI_SZ, std::string("first\0second\0\0", 14));
    // The strings of a multi-string value are joined with "<0>", and the final double zero is
    // dropped.
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "List", "def"), "first<0>second");
    Set("One", REG_MULTI_SZ, std::string("only\0\0", 6));
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "One", "def"), "only");
    Set("Gap", REG_MULTI_SZ, std::string("a\0\0b\0\0", 6));
    // An empty string between two others leaves two joins side by side: "a<0><0>b".
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Gap", "def"), "a<0><0>b");
}

TEST_F(RegistryTest, MissingAndOversizedValuesGiveTheDefault) {
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Missing", "def"), "def");
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest\\NoKey", "Name", "def"), "def");
    // A missing key under another root also gives the default, here empty.
    EXPECT_EQ(ReadRegistryString("HKLM\\SOFTWARE\\VellumTestNoSuchKey", "Name", ""), "");

    // 10240 characters and the zero fill the 10241-byte buffer exactly; one more is too many.
    Set("Fits", REG_SZ, std::string(10240, 'f') + '\0');
    // 10241 characters plus the zero make 10242 bytes, one more than the buffer holds, so the
    // default comes back.
    Set("TooLong", REG_SZ, std::string(10241, 't') + '\0');
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "Fits", "def"),
              std::string(10240, 'f'));
    EXPECT_EQ(ReadRegistryString("HKCU\\Software\\VellumTest", "TooLong", "def"), "def");
}

}  // namespace
