/*
 * Wraps system queries for names, error texts, locale, screen metrics, shell launching and library
 * loading into plain strings and numbers. Owner and organisation come from the version key that
 * WindowsVersionKey picks for the platform family. The screen DPI and the developer flag are read
 * once and then cached in globals. The auto-play message identifier is kept in a global between
 * RegisterAutoPlayCancel and AutoPlayCancelMessage.
 */
#include "foundation/system_info_win32.h"

#include <shellapi.h>

#include <cstdint>
#include <vector>

#include "foundation/registry_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_dc_win32.h"

namespace {

constexpr DWORD kNameBufferSize = 256;

// These caches are plain globals with no locking.
int g_screenDpi = 0;          // 0 until first read
int g_developerMode = -1;     // -1 until first read
UINT g_autoPlayMessage = 0;   // 0 while not registered

bool IsNtFamily() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

std::string WindowsVersionKey() {
    // The NT family keeps its version data under "Windows NT", other platforms under "Windows".
    return std::string("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\") +
           (IsNtFamily() ? "Windows NT" : "Windows") + "\\CurrentVersion";
}

std::string RegisteredOwner() {
    // When no owner is registered, the logon name stands in for it.
    return Trim(ReadRegistryString(WindowsVersionKey(), "RegisteredOwner", UserName(), false));
}

std::string RegisteredOrganization() {
    return Trim(ReadRegistryString(WindowsVersionKey(), "RegisteredOrganization", "", false));
}

std::string UserName() {
    char buffer[kNameBufferSize] = {};
    DWORD size = kNameBufferSize;
    return GetUserNameA(buffer, &size) ? Trim(buffer) : "";
}

std::string ComputerName() {
    char buffer[kNameBufferSize] = {};
    DWORD size = kNameBufferSize;
    return GetComputerNameA(buffer, &size) ? Trim(buffer) : "";
}

std::string UserDomain() {
    const std::string user = UserName();
    if (user.empty())
        return "";
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use;
    // The first call only asks for the sizes.
    LookupAccountNameA(nullptr, user.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    // A size still 0 after the sizing call means the name could not be looked up.
    if (sidSize == 0 || domainSize == 0)
        return "";
    std::vector<BYTE> sid(sidSize);
    std::vector<char> domain(domainSize + 1, '\0');
    if (!LookupAccountNameA(nullptr, user.c_str(), sid.data(), &sidSize, domain.data(),
                            &domainSize, &use))
        return "";
    return Trim(domain.data());
}

std::string SystemErrorText(DWORD code) {
    char buffer[1024] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                       0, buffer, sizeof buffer, nullptr);
    // A length that fills the buffer is treated as unusable and gives the empty text.
    std::string text(buffer, length < sizeof buffer ? length : 0);
    // Trailing line breaks, blanks and full stops of system messages are stripped, so "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string LastSystemErrorText() {
    static const char kUnreadable[] = "Error Reading \"SysUtils.SysErrorMessage(GetLastError)\"";
    const DWORD code = GetLastError();
    // Codes above 0x7FFFFFFF get the fixed text instead of a system lookup.
    if (code > 0x7FFFFFFFu)
        return kUnreadable;
    return SystemErrorText(code);
}

char UserDecimalSeparator() {
    char separator[8] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    // Any separator longer than one character, or a failed call, falls back to '.'.
    return length == 2 ? separator[0] : '.';  // the length counts the terminating zero
}

int ScreenDpi() {
    if (g_screenDpi == 0) {
        const UniqueWindowDc screen(nullptr);
        // Only a positive reading ends the lazy read; a failed screen DC leaves 0 so the next call
        // tries again.
        if (screen.Valid()) g_screenDpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    // Without a screen the usual 96 keeps layouts sane; it is not cached, so a later call
    // can still read the real value.
    return g_screenDpi > 0 ? g_screenDpi : 96;
}

int PointsToPixels(int points) {
    // MulDiv rounds and uses a 64-bit intermediate, so 12 points at 96 dpi give 16 pixels.
    return MulDiv(points, ScreenDpi(), 72);
}

void CenterInWorkArea(int width, int height, int& left, int& top) {
    RECT area{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A window larger than the area gets a position before the area's top-left corner.
    left = area.left + (area.right - area.left - width) / 2;
    top = area.top + (area.bottom - area.top - height) / 2;
}

bool ShellOpen(const std::string& file, const std::string& parameters, int showCommand) {
    const HINSTANCE result =
        ShellExecuteA(GetDesktopWindow(), nullptr, file.c_str(),
                      parameters.empty() ? nullptr : parameters.c_str(), nullptr, showCommand);
    // ShellExecuteA reports success with a value above 32; lower values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

FARPROC GetLibraryProc(const std::string& library, const std::string& entry,
                       UniqueModule& module) {
    // The handle goes into the caller's module, which must outlive any use of the returned
    // procedure.
    module.Reset(LoadLibraryA(library.c_str()));
    // Handles below 33 are the error codes of the 16-bit loader, never modules.
    if (reinterpret_cast<uintptr_t>(module.Get()) < 33)
        return nullptr;
    return GetProcAddress(module.Get(), entry.c_str());
}

bool DeveloperMode() {
    if (g_developerMode < 0) {
        char value[16] = {};
        const DWORD length = GetEnvironmentVariableA("DVX", value, sizeof value);
        // The variable is read only on the first call; later changes to it have no effect on the
        // result.
        g_developerMode = (length > 0 && length < sizeof value &&
                           std::string(value, length) == kDeveloperCode)
                              ? 1
                              : 0;
    }
    return g_developerMode == 1;
}

void RegisterAutoPlayCancel(bool on) {
    // Registering the same name again returns the same identifier; switching off stores 0, which
    // AutoPlayCancelMessage then returns.
    g_autoPlayMessage = on ? RegisterWindowMessageA("QueryCancelAutoPlay") : 0;
}

UINT AutoPlayCancelMessage() {
    return g_autoPlayMessage;
}
