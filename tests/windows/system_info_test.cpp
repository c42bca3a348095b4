// System names, error texts, screen metrics and the small services, as Wine answers them.
#include "foundation/system_info_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "foundation/module_path_win32.h"
#include "foundation/registry_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_reg_key_win32.h"

namespace {

std::string Environment(const char* name) {
    char value[512] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length < sizeof value ? std::string(value, length) : "";
}

TEST(SystemInfoTest, WindowsVersionKeyOfAnNtSystem) {
    EXPECT_EQ(WindowsVersionKey(),
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    // The key exists: Wine keeps the system version there.
    EXPECT_NE(ReadRegistryString(WindowsVersionKey(), "CurrentVersion", "<none>"), "<none>");
}

TEST(SystemInfoTest, Names) {
    const std::string user = UserName();
    const std::string computer = ComputerName();
    EXPECT_FALSE(user.empty());
    EXPECT_FALSE(computer.empty());
    EXPECT_TRUE(SameTextCI(user, Environment("USERNAME"))) << user;
    EXPECT_TRUE(SameTextCI(computer, Environment("COMPUTERNAME"))) << computer;
    EXPECT_EQ(Trim(user), user);
}

// The raw registry value read without the helpers; false when it is not there.
bool RawVersionValue(const char* name, std::string& value) {
    UniqueRegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                      KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return false;
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    const bool found =
        RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) ==
        ERROR_SUCCESS;
    value = data;
    return found;
}

TEST(SystemInfoTest, RegisteredOwnerAndOrganization) {
    // A value that is there is taken as it is (Wine keeps both empty); only a missing owner
    // falls back to the user name.
    std::string owner, organization;
    EXPECT_EQ(RegisteredOwner(),
              RawVersionValue("RegisteredOwner", owner) ? Trim(owner) : UserName());
    EXPECT_EQ(RegisteredOrganization(),
              RawVersionValue("RegisteredOrganization", organization) ? Trim(organization) : "");
}

TEST(SystemInfoTest, UserDomainIsTheAccountsDomain) {
    char sid[256];
    DWORD sidSize = sizeof sid;
    char domain[256] = {};
    DWORD domainSize = sizeof domain;
    SID_NAME_USE use;
    ASSERT_TRUE(LookupAccountNameA(nullptr, UserName().c_str(), sid, &sidSize, domain,
                                   &domainSize, &use));
    EXPECT_FALSE(UserDomain().empty());
    EXPECT_EQ(UserDomain(), std::string(domain));
}

TEST(SystemInfoTest, ErrorTexts) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    const std::string text = LastSystemErrorText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, SystemErrorText(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(text.back(), '.');
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(SystemErrorText(ERROR_ACCESS_DENIED), text);

    SetLastError(0xE0000001u);
    EXPECT_EQ(LastSystemErrorText(), "Error Reading \"SysUtils.SysErrorMessage(GetLastError)\"");
    // A code the system has no text for gives the empty text.
    EXPECT_EQ(SystemErrorText(0x20001234u), "");
}

struct ReleaseScreenDc {
    void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};

TEST(SystemInfoTest, ScreenMetrics) {
    const int dpi = ScreenDpi();
    EXPECT_GT(dpi, 0);
    EXPECT_EQ(ScreenDpi(), dpi);
    // The screen's own figure, read here without the helper.
    const std::unique_ptr<std::remove_pointer_t<HDC>, ReleaseScreenDc> screen(GetDC(nullptr));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(dpi, GetDeviceCaps(screen.get(), LOGPIXELSY));
    // Wine's prefix keeps 96 dots per inch: a point is 4/3 of a pixel, rounded to the nearest
    // whole pixel on either side of zero.
    ASSERT_EQ(dpi, 96) << "the pixel figures below are those of 96 dpi";
    const struct {
        int points, pixels;
    } cases[] = {{0, 0},  {1, 1},   {2, 3},   {8, 11},   {9, 12},    {10, 13},
                 {11, 15}, {72, 96}, {-1, -1}, {-8, -11}, {-10, -13}, {-36, -48}};
    for (const auto& c : cases) EXPECT_EQ(PointsToPixels(c.points), c.pixels) << c.points << " points";

    RECT area{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    for (int width : {100, 101, 401}) {
        int left = -1, top = -1;
        CenterInWorkArea(width, width + 1, left, top);
        const int spaceLeft = left - area.left;
        const int spaceRight = area.right - (left + width);
        const int spaceTop = top - area.top;
        const int spaceBottom = area.bottom - (top + width + 1);
        EXPECT_GE(spaceRight - spaceLeft, 0);
        EXPECT_LE(spaceRight - spaceLeft, 1);
        EXPECT_GE(spaceBottom - spaceTop, 0);
        EXPECT_LE(spaceBottom - spaceTop, 1);
    }
}

TEST(SystemInfoTest, LibraryEntries) {
    UniqueModule module;
    const FARPROC entry = GetLibraryProc("kernel32.dll", "GetTickCount", module);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(module.Valid());
    EXPECT_EQ(entry, GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount"));

    EXPECT_EQ(GetLibraryProc("kernel32.dll", "NoSuchEntryAnywhere", module), nullptr);
    EXPECT_TRUE(module.Valid());  // the library itself loaded
    EXPECT_EQ(GetLibraryProc("vellum_no_such_library.dll", "Anything", module), nullptr);
    EXPECT_FALSE(module.Valid());

    // The module is freed with its owner.
    const bool loadedBefore = GetModuleHandleA("version.dll") != nullptr;
    {
        UniqueModule version;
        ASSERT_NE(GetLibraryProc("version.dll", "VerQueryValueA", version), nullptr);
        EXPECT_NE(GetModuleHandleA("version.dll"), nullptr);
    }
    if (!loadedBefore) {
        EXPECT_EQ(GetModuleHandleA("version.dll"), nullptr);
    }
}

TEST(SystemInfoTest, DeveloperSwitchIsReadOnce) {
    SetEnvironmentVariableA("DVX", kDeveloperCode);
    EXPECT_TRUE(DeveloperMode());
    SetEnvironmentVariableA("DVX", "000");
    EXPECT_TRUE(DeveloperMode());
    SetEnvironmentVariableA("DVX", nullptr);
}

TEST(SystemInfoTest, AutoPlayCancelMessage) {
    EXPECT_EQ(AutoPlayCancelMessage(), 0u);
    RegisterAutoPlayCancel(true);
    EXPECT_EQ(AutoPlayCancelMessage(), RegisterWindowMessageA("QueryCancelAutoPlay"));
    EXPECT_GE(AutoPlayCancelMessage(), 0xC000u);
    RegisterAutoPlayCancel(false);
    EXPECT_EQ(AutoPlayCancelMessage(), 0u);
}

TEST(SystemInfoTest, ShellOpen) {
    EXPECT_FALSE(ShellOpen("C:\\vellum\\no\\such\\file.exe", "", SW_HIDE));
    // The test program itself, asked only to list its tests, starts and ends at once.
    EXPECT_TRUE(ShellOpen(OwnExePath(), "--gtest_list_tests", SW_HIDE));
}

}  // namespace
