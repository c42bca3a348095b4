// Version numbers as text: "5.1.0.12" and its shaped forms ("05.01.00").
#pragma once
#include <cstdint>
#include <string>

// "%d.%d.%d.%d" of the fixed file version: high and low word of the most significant half,
// then of the least significant half.
std::string FileVersionText(uint32_t versionMs, uint32_t versionLs);
// When digits exceed 1 or parts are fewer than 4: "," becomes ".", only digits and full
// stops are kept, and the text is rebuilt from its first `parts` numbers, each zero-padded
// to `digits` (a missing number counts as 0), joined by "." and without leading or trailing
// full stops. Otherwise the version comes back unchanged.
std::string ShapeVersionText(const std::string& version, int digits, int parts);
