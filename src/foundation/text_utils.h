// String utilities shared by the whole launcher. Texts are byte strings in the system code
// page; "CI" / ignore-case means both sides are compared after ASCII upper-casing.
// Positions are 1-based and 0 means "not found"; an empty needle is never found.
#pragma once
#include <cstdint>
#include <string>

// ---- basics ---------------------------------------------------------------------------------

// Removes characters <= ' ' (control characters and blanks) from both ends.
std::string Trim(const std::string& text);
// Upper-cases the ASCII letters a-z; other bytes stay as they are.
char UpperAscii(char c);
std::string UpperCaseAscii(const std::string& text);
// Equality without regard to ASCII case.
bool SameTextCI(const std::string& a, const std::string& b);
// Position of the first occurrence of needle in text.
int Pos(const std::string& needle, const std::string& text);
// Signed decimal: optional leading blanks, optional sign, digits and nothing after; out of
// range or anything else gives the default.
int32_t ParseInt(const std::string& text, int32_t def);
int64_t ParseInt64(const std::string& text, int64_t def);
// Decimal text of a number.
std::string IntText(int64_t value);

// ---- replacing ------------------------------------------------------------------------------

// Replaces occurrences of oldText by newText. Non-overlapping occurrences are found left to
// right in the original text and numbered from 1; those numbered first..last are replaced
// (last <= 0: all; first <= 0: from the first), the others kept. Replaced parts are never
// scanned again. An empty oldText changes nothing.
std::string ReplaceText(const std::string& text, const std::string& oldText,
                        const std::string& newText, int last = 0, int first = 0,
                        bool ignoreCase = false);
// Every occurrence replaced, with / without regard to case.
std::string ReplaceAll(const std::string& text, const std::string& oldText,
                       const std::string& newText);
std::string ReplaceAllCI(const std::string& text, const std::string& oldText,
                         const std::string& newText);
// Every occurrence of the character replaced.
std::string ReplaceChar(const std::string& text, char oldChar, char newChar);

// ---- searching and comparing ----------------------------------------------------------------

// Text before / after the first occurrence of the separator; def when it does not occur.
std::string TextBefore(const std::string& text, const std::string& separator,
                       const std::string& def = "");
std::string TextAfter(const std::string& text, const std::string& separator,
                      const std::string& def = "");
// Position of the first occurrence without regard to case.
int PosCI(const std::string& needle, const std::string& text);
// Position of the first occurrence at or after start (start <= 1: from the beginning);
// 0 when the text is shorter than start.
int PosFrom(const std::string& needle, const std::string& text, int start,
            bool ignoreCase = false);
// Position of the last occurrence.
int LastPos(const std::string& needle, const std::string& text);
// Whether text begins / ends with the prefix / suffix; an empty prefix or suffix gives false.
bool StartsWith(const std::string& prefix, const std::string& text, bool ignoreCase = false);
bool EndsWith(const std::string& suffix, const std::string& text, bool ignoreCase = false);
// EndsWith without regard to case (empty suffix: false).
bool EndsWithCI(const std::string& suffix, const std::string& text);
// Equality after trimming both, without regard to case.
bool SameTextTrimmed(const std::string& a, const std::string& b);

// ---- shaping --------------------------------------------------------------------------------

// Characters in reverse order.
std::string ReverseText(const std::string& text);
// Text preceded by fill characters up to width. A width below -2 instead limits the text to
// -width characters: a longer text is cut to -width - 1 characters followed by ".".
std::string PadLeft(const std::string& text, int width, char fill = ' ');
// Preceded by "0" characters up to width.
std::string ZeroPad(const std::string& text, int width);
std::string IntZeroPad(int64_t value, int width);
// Keeps only the characters in allowed (when empty: ASCII letters, digits, blank, ".", "_"
// and "-") that are not in removed.
std::string KeepChars(const std::string& text, const std::string& allowed = "",
                      const std::string& removed = "");
// A text that is the character alone becomes empty. Otherwise, when force is set or the
// text begins and ends with the character, the character is stripped from both ends:
// all repetitions, or just one at each end when once is set.
std::string StripEnclosing(const std::string& text, char ch, bool force = false,
                           bool once = false);
// Trimmed, then enclosing double quotes stripped.
std::string Unquote(const std::string& text);
// The text in double quotes, as a command line takes a path that may hold blanks.
std::string Quoted(const std::string& text);

// ---- numbers and flags as text --------------------------------------------------------------

// Decimal separator of FloatText; '.' until the launcher sets the user's one (process-wide:
// see foundation/process_wide_values.h).
void SetDecimalSeparator(char separator);
char DecimalSeparator();
// Fixed notation with that many decimals (0..18), rounded half away from zero; a result
// that rounds to zero carries no minus sign.
std::string FloatText(int decimals, double value);
// a when the condition holds, else b.
std::string IfText(bool condition, const std::string& a, const std::string& b);
int64_t IfInt(bool condition, int64_t a, int64_t b);
// "TRUE" / "FALSE".
std::string BoolText(bool condition);
// '1' / '0'.
char BoolDigit(bool condition);
// Hexadecimal value of a text: a leading "0x" (any case) is dropped first, then the text
// is upper-cased and trimmed (so blanks before "0x" keep the prefix and make it invalid).
// Empty text gives 0; any character outside 0-9 / A-F gives -1. Digits beyond 64 bits wrap.
int64_t ParseHex(const std::string& text);
// Upper-case hexadecimal digits of a value, at least `width` of them (zeros in front).
std::string HexText(uint64_t value, int width);
