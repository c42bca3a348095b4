// Registry key paths as the program writes them: "HKLM\SOFTWARE\...", "HKEY_CURRENT_USER\...",
// or a plain sub-key of HKEY_CURRENT_USER. Roots are the predefined key values, so this
// stays free of <windows.h>.
#pragma once
#include <cstdint>
#include <string>

inline constexpr uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr uint32_t kHkeyLocalMachine = 0x80000002u;
inline constexpr uint32_t kHkeyUsers = 0x80000003u;
inline constexpr uint32_t kHkeyCurrentConfig = 0x80000005u;
inline constexpr uint32_t kHkeyDynData = 0x80000006u;

struct RegistryPath {
    uint32_t Root = kHkeyCurrentUser;
    std::string SubKey;
};

// Root of a long or short root name ("HKEY_LOCAL_MACHINE", "hklm"); HKEY_CURRENT_USER for
// any other name.
uint32_t RegistryRootOf(const std::string& name);
// Trims the path; a path beginning with "HK" names its root before the first "\" (or is
// the root name alone, with an empty sub-key); any other path is a sub-key of
// HKEY_CURRENT_USER.
RegistryPath ParseRegistryPath(const std::string& path);
void ParseRegistryPath(const std::string& path, uint32_t& root, std::string& subKey);
