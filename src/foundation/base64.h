// Base64 (RFC 4648, with "=" padding), as PEM files and the package's key field carry it.
#pragma once
#include <string>

std::string Base64Encode(const std::string& bytes);
// Blanks and line breaks are skipped; false on any other character outside the alphabet or a
// wrong length or padding.
bool Base64Decode(const std::string& text, std::string& bytes);
