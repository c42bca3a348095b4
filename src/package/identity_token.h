// Identity tokens of packages are stored scrambled: hexadecimal digits shifted by 50, around
// random padding, a checksum byte and an XOR key. Only the builder scrambles.
#pragma once
#include <string>

// Recovers a token; a text that fails its check gives a random decimal number from 0 to 99998,
// so two failures compare equal only by chance.
std::string DescrambleToken(const std::string& text);
// The inverse of DescrambleToken, with fresh random padding on every call.
std::string ScrambleToken(const std::string& token);
