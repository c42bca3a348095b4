/*
 * Opens a registry key named by a full path text and reads one value from it as text. The path is
 * split into a predefined root and a sub-key, and the root is widened into a pointer-sized HKEY.
 * The value is queried into a fixed zero-filled buffer, and its raw bytes are then turned into
 * text according to the type the query reports. Every failure along the way returns the caller's
 * default.
 */
#include "foundation/registry_win32.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "foundation/registry_path.h"
#include "foundation/text_utils.h"
#include "foundation/unique_reg_key_win32.h"

namespace {

// The query fails for a value larger than this buffer, and ReadRegistryString then returns def.
constexpr DWORD kRegistryValueBufferSize = 10241;

// On a 64-bit build the cast through LONG turns 0x80000002 into 0xFFFFFFFF80000002, the handle
// value the system expects.
HKEY PredefinedKey(uint32_t root) {
    // The predefined keys are sign-extended 32-bit values.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

std::string ValueText(DWORD type, const std::vector<char>& data, DWORD size) {
    // size is the byte count the query reported, so a REG_DWORD of any other length falls through
    // to the plain text case.
    if (type == REG_DWORD && size == 4) {
        DWORD number = 0;
        CopyMemory(&number, data.data(), sizeof number);
        return IntText(number);
    }
    // The strings are zero-terminated with one more zero at the end. All trailing zeros are
    // stripped before the inner ones become "<0>", so "a\0b\0\0" gives "a<0>b". A value of 2 bytes
    // or fewer holds only terminators and ends up as the empty text below.
    if (type == REG_MULTI_SZ && size > 2) {
        std::string text(data.data(), size);
        const size_t last = text.find_last_not_of('\0');
        text.erase(last == std::string::npos ? 0 : last + 1);
        return ReplaceAll(text, std::string(1, '\0'), "<0>");
    }
    // Cutting at the first zero works whether or not the stored string includes its terminator,
    // because the buffer was zero-filled beforehand.
    const std::string text(data.data(), size);
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string ReadRegistryString(const std::string& keyPath, const std::string& valueName,
                               const std::string& def, bool wow64_64) {
    const RegistryPath path = ParseRegistryPath(keyPath);
    UniqueRegKey key;
    // Without KEY_WOW64_64KEY a 32-bit process reads the redirected 32-bit view.
    const REGSAM access = KEY_READ | (wow64_64 ? KEY_WOW64_64KEY : 0);
    if (RegOpenKeyExA(PredefinedKey(path.Root), path.SubKey.c_str(), 0, access, key.Receive()) !=
        ERROR_SUCCESS)
        return def;
    std::vector<char> data(kRegistryValueBufferSize, '\0');
    DWORD type = REG_NONE;
    // size goes in as the buffer size and comes back as the value's byte count.
    DWORD size = kRegistryValueBufferSize;
    if (RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return def;
    return ValueText(type, data, size);
}
