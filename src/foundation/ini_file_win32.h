// INI file values through the system's profile API.
#pragma once
#include <cstdint>
#include <string>

// The value of key in section; def when the section name is empty, the key is missing or
// its value is empty. At most 10240 characters are read.
std::string ReadIniString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& def);
// ReadIniString as a signed decimal; def when missing or not a whole number.
int64_t ReadIniInt(const std::string& path, const std::string& section, const std::string& key,
                   int64_t def);
// Writes (creates) the value; true on success.
bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value);
bool WriteIniInt(const std::string& path, const std::string& section, const std::string& key,
                 int64_t value);
