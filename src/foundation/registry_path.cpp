/*
 * Maps the root name at the start of a registry path, long or abbreviated, to a root constant and
 * splits off the subkey after the first backslash.
 */
#include "foundation/registry_path.h"

#include "foundation/text_utils.h"

namespace {

struct RootName {
    const char* Long;
    const char* Short;
    uint32_t Root;
};

constexpr RootName kRootNames[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", kHkeyClassesRoot},
    {"HKEY_CURRENT_USER", "HKCU", kHkeyCurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", kHkeyLocalMachine},
    {"HKEY_USERS", "HKU", kHkeyUsers},
    {"HKEY_CURRENT_CONFIG", "HKCC", kHkeyCurrentConfig},
    {"HKEY_DYN_DATA", "HKDD", kHkeyDynData},
};

}  // namespace

uint32_t RegistryRootOf(const std::string& name) {
    const std::string upper = UpperCaseAscii(name);
    for (const RootName& entry : kRootNames)
        if (upper == entry.Long || upper == entry.Short)
            return entry.Root;
    // An unknown root name, such as "HKXY", falls back to the current user's root.
    return kHkeyCurrentUser;
}

RegistryPath ParseRegistryPath(const std::string& path) {
    RegistryPath result;
    result.SubKey = Trim(path);
    // A path that does not start with "HK" is kept whole as the subkey, and the root keeps its
    // default.
    if (!StartsWith("HK", result.SubKey, true))
        return result;
    const size_t backslash = result.SubKey.find('\\');
    // "HKLM\Software\X" gives the local machine root and the subkey "Software\X"; a bare "HKLM"
    // gives an empty subkey.
    result.Root = RegistryRootOf(result.SubKey.substr(0, backslash));
    result.SubKey = backslash == std::string::npos ? "" : result.SubKey.substr(backslash + 1);
    return result;
}

void ParseRegistryPath(const std::string& path, uint32_t& root, std::string& subKey) {
    const RegistryPath parsed = ParseRegistryPath(path);
    root = parsed.Root;
    subKey = parsed.SubKey;
}
