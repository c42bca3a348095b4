// The program's reversible text scrambling (stored information files use it), hexadecimal
// dumps, and random numbers.
#pragma once
#include <cstdint>
#include <string>

// Marks a scrambled text; the key character and the scrambled bytes follow it.
inline constexpr char kScrambledMarker[] = "Scrambled=01";

// Scrambles (scramble set) or unscrambles a text with a random key from 33 to 122. A text
// that already is in the asked form (marked when scrambling, unmarked when unscrambling)
// comes back unchanged. hex: the scrambled form is written (or read) as hexadecimal
// digits. The result is stored in result and returned.
std::string ScrambleText(const std::string& text, bool scramble, bool hex, std::string& result);
std::string ScrambleText(const std::string& text, bool scramble, bool hex);
// The same with a chosen key (only used when scrambling; unscrambling reads the key from
// the text).
std::string ScrambleTextWithKey(const std::string& text, bool scramble, bool hex, int key);

// Every byte as two upper-case hexadecimal digits, each preceded by "0x" when prefix is
// set and followed by a blank when blankSeparator is set; after every eighth byte the
// separator is written once more.
std::string HexDump(const std::string& bytes, bool blankSeparator, bool prefix);
// Each pair of hexadecimal digits (either case) becomes one byte. Decoding stops at the
// first pair that is not hexadecimal; an odd last digit is ignored.
std::string HexToBytes(const std::string& text);

// A random integer from low to high (bounds swapped when reversed), every value as likely,
// drawn from the system's generator.
int64_t RandomInt(int64_t low, int64_t high);
// RandomInt as decimal text.
std::string RandomText(int64_t low, int64_t high);
