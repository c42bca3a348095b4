// Reading registry values by full key path ("HKLM\SOFTWARE\...", see registry_path.h).
#pragma once
#include <string>

// The value as text: REG_DWORD as unsigned decimal, REG_MULTI_SZ with its strings joined by
// "<0>", any other type up to its first zero byte. def when the key cannot be opened, the
// value is missing or longer than 10240 bytes. wow64_64 reads the 64-bit view of the
// registry from a 32-bit process.
std::string ReadRegistryString(const std::string& keyPath, const std::string& valueName,
                               const std::string& def, bool wow64_64 = false);
