// One-line texts describing a package, for the launcher's trace and the builder's listing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "package/package_trailer.h"

class TGFileInfo;

// "0x" and eight upper-case hexadecimal digits.
std::string HexNumber(uint32_t value);
// "name=value" texts, one per trailer field.
std::vector<std::string> DescribeTrailer(const PackageTrailer& trailer);
// Names of the option bits that are set, separated by blanks ("-" when none).
std::string OptionNames(uint8_t options);
// Control characters shown as \xNN so that any text prints on one line.
std::string Printable(const std::string& text);
// What the launcher traces about its package: trailer fields and header blocks.
std::vector<std::string> DescribePackage(const TGFileInfo& info);
