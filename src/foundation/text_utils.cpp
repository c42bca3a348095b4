/*
 * Trims, searches, replaces, parses and formats byte strings. Every search runs through FindFrom,
 * which turns std::string's 0-based hits into the 1-based positions callers use. Ignore-case
 * variants upper-case ASCII copies of both sides, whose lengths match the originals. ParseInt runs
 * through ParseInt64 with an out-of-range default as a failure mark. FloatText rounds its own
 * decimal text with IncrementDigits and reads the one piece of shared state, the decimal separator
 * that SetDecimalSeparator writes.
 */
#include "foundation/text_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/fixed_digits.h"

namespace {

// Written only by SetDecimalSeparator and read by FloatText on each call, so a change affects
// every later number text.
char decimalSeparator = '.';  // process-wide: see foundation/process_wide_values.h

// The unsigned cast keeps code-page bytes above 127 from reading as negative and so counting as
// blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// 1-based position of needle in text at or after the 0-based offset; 0 when absent.
int FindFrom(const std::string& needle, const std::string& text, size_t offset,
             bool ignoreCase) {
    // Rejecting an empty needle keeps it from matching at offset, so an empty needle is reported
    // as absent everywhere.
    if (needle.empty() || offset > text.size())
        return 0;
    // Upper-casing changes no lengths, so an index found in the copies is also valid in the
    // original text.
    const size_t hit = ignoreCase ? UpperCaseAscii(text).find(UpperCaseAscii(needle), offset)
                                  : text.find(needle, offset);
    return hit == std::string::npos ? 0 : static_cast<int>(hit) + 1;
}

// Adds one to a string of decimal digits, growing it on overflow ("99" -> "100").
void IncrementDigits(std::string& digits) {
    // The i-- > 0 test walks from the last digit down to index 0 without size_t wrapping below
    // zero.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ---- basics ---------------------------------------------------------------------------------

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    // end > begin stops both loops at the same point, so an all-blank text yields an empty string.
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string UpperCaseAscii(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        c = UpperAscii(c);
    return result;
}

bool SameTextCI(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

int Pos(const std::string& needle, const std::string& text) {
    return FindFrom(needle, text, 0, false);
}

int64_t ParseInt64(const std::string& text, int64_t def) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // An empty text, blanks only or a lone sign gives the default.
    if (i == text.size())
        return def;
    // Accumulate the magnitude unsigned so that the most negative value fits too.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return def;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests magnitude * 10 + digit > limit without overflowing: for a positive text, magnitude
        // 922337203685477580 with digit 8 exceeds (limit - 8) / 10 = 922337203685477579 and gives
        // the default, while digit 7 is accepted.
        if (magnitude > (limit - digit) / 10)
            return def;
        magnitude = magnitude * 10 + digit;
    }
    // Unsigned negation yields the two's-complement bits, so a magnitude of 2^63 becomes the int64
    // minimum.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

int32_t ParseInt(const std::string& text, int32_t def) {
    // The 64-bit default sits outside the 32-bit range, so it marks a failed parse.
    const int64_t failed = std::numeric_limits<int64_t>::min();
    const int64_t value = ParseInt64(text, failed);
    if (value == failed || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return def;
    return static_cast<int32_t>(value);
}

std::string IntText(int64_t value) {
    return std::to_string(static_cast<long long>(value));
}

// ---- replacing ------------------------------------------------------------------------------

std::string ReplaceText(const std::string& text, const std::string& oldText,
                        const std::string& newText, int last, int first, bool ignoreCase) {
    // An empty oldText would match at every position, so the text is returned as it is.
    if (oldText.empty())
        return text;
    if (first <= 0)
        first = 1;
    // Matches are searched in upper-cased copies, while every kept part is copied from the
    // original text, so its case survives.
    const std::string haystack = ignoreCase ? UpperCaseAscii(text) : text;
    const std::string needle = ignoreCase ? UpperCaseAscii(oldText) : oldText;
    std::string result;
    size_t pos = 0;
    for (int number = 1; last <= 0 || number <= last; ++number) {
        const size_t hit = haystack.find(needle, pos);
        if (hit == std::string::npos)
            break;
        result.append(text, pos, hit - pos);
        // Occurrences numbered below first are written back unchanged: ReplaceText("aaaa", "aa",
        // "b", 0, 2) keeps the first "aa" and replaces the second, giving "aab".
        if (number >= first)
            result += newText;
        else
            result.append(text, hit, oldText.size());
        // Resuming after the whole match is what makes "aaa" hold one occurrence of "aa", not two.
        pos = hit + oldText.size();
    }
    result.append(text, pos, std::string::npos);
    return result;
}

std::string ReplaceAll(const std::string& text, const std::string& oldText,
                       const std::string& newText) {
    return ReplaceText(text, oldText, newText, 0, 0, false);
}

std::string ReplaceAllCI(const std::string& text, const std::string& oldText,
                         const std::string& newText) {
    return ReplaceText(text, oldText, newText, 0, 0, true);
}

std::string ReplaceChar(const std::string& text, char oldChar, char newChar) {
    std::string result = text;
    std::replace(result.begin(), result.end(), oldChar, newChar);
    return result;
}

// ---- searching and comparing ----------------------------------------------------------------

std::string TextBefore(const std::string& text, const std::string& separator,
                       const std::string& def) {
    const int p = Pos(separator, text);
    // Pos is 1-based: in "key=value", "=" is at 4, so TextBefore takes 3 characters ("key") and
    // TextAfter starts at index 4 ("value").
    return p == 0 ? def : text.substr(0, static_cast<size_t>(p - 1));
}

std::string TextAfter(const std::string& text, const std::string& separator,
                      const std::string& def) {
    const int p = Pos(separator, text);
    return p == 0 ? def : text.substr(static_cast<size_t>(p - 1) + separator.size());
}

int PosCI(const std::string& needle, const std::string& text) {
    return FindFrom(needle, text, 0, true);
}

int PosFrom(const std::string& needle, const std::string& text, int start, bool ignoreCase) {
    if (start <= 1)
        return FindFrom(needle, text, 0, ignoreCase);
    // Start is 1-based: for a three-character text, start 3 searches from index 2 and start 4
    // returns 0 at once.
    if (text.size() < static_cast<size_t>(start))
        return 0;
    return FindFrom(needle, text, static_cast<size_t>(start - 1), ignoreCase);
}

int LastPos(const std::string& needle, const std::string& text) {
    if (needle.empty())
        return 0;
    const size_t hit = text.rfind(needle);
    return hit == std::string::npos ? 0 : static_cast<int>(hit) + 1;
}

bool StartsWith(const std::string& prefix, const std::string& text, bool ignoreCase) {
    if (prefix.empty() || prefix.size() > text.size())
        return false;
    const std::string head = text.substr(0, prefix.size());
    return ignoreCase ? SameTextCI(head, prefix) : head == prefix;
}

bool EndsWith(const std::string& suffix, const std::string& text, bool ignoreCase) {
    if (suffix.empty() || suffix.size() > text.size())
        return false;
    const std::string tail = text.substr(text.size() - suffix.size());
    return ignoreCase ? SameTextCI(tail, suffix) : tail == suffix;
}

bool EndsWithCI(const std::string& suffix, const std::string& text) {
    return EndsWith(suffix, text, true);
}

bool SameTextTrimmed(const std::string& a, const std::string& b) {
    return SameTextCI(Trim(a), Trim(b));
}

// ---- shaping --------------------------------------------------------------------------------

std::string ReverseText(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

std::string PadLeft(const std::string& text, int width, char fill) {
    // Widths -1, -2 and 0 fall through and return the text unchanged. For width -5, "abcdefg"
    // becomes "abcd." and "abc" stays as it is.
    if (width < -2) {
        const size_t limit = static_cast<size_t>(-width);
        return text.size() > limit ? text.substr(0, limit - 1) + "." : text;
    }
    if (width > 0 && text.size() < static_cast<size_t>(width))
        return std::string(static_cast<size_t>(width) - text.size(), fill) + text;
    return text;
}

std::string ZeroPad(const std::string& text, int width) {
    return PadLeft(text, width, '0');
}

std::string IntZeroPad(int64_t value, int width) {
    return ZeroPad(IntText(value), width);
}

std::string KeepChars(const std::string& text, const std::string& allowed,
                      const std::string& removed) {
    static const std::string kDefaultAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ._-";
    const std::string& keep = allowed.empty() ? kDefaultAllowed : allowed;
    std::string result;
    // A character must be in keep and absent from removed; removed wins when it is in both.
    for (char c : text)
        if (keep.find(c) != std::string::npos && removed.find(c) == std::string::npos)
            result += c;
    return result;
}

std::string StripEnclosing(const std::string& text, char ch, bool force, bool once) {
    if (text.size() == 1 && text[0] == ch)
        return "";
    // With ch '*', "*abc" is returned unchanged unless force is set.
    if (text.empty() || (!force && (text.front() != ch || text.back() != ch)))
        return text;
    size_t begin = 0;
    size_t end = text.size();
    // With once, "**a**" becomes "*a*"; without it, "a".
    if (once) {
        if (text[begin] == ch)
            ++begin;
        if (end > begin && text[end - 1] == ch)
            --end;
    } else {
        while (begin < end && text[begin] == ch)
            ++begin;
        while (end > begin && text[end - 1] == ch)
            --end;
    }
    return text.substr(begin, end - begin);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Unquote(const std::string& text) {
    // Trimming first lets quotes inside surrounding blanks be found; the default strips every
    // repeated quote at each end.
    return StripEnclosing(Trim(text), '"');
}

// ---- numbers and flags as text --------------------------------------------------------------

void SetDecimalSeparator(char separator) { decimalSeparator = separator; }

char DecimalSeparator() { return decimalSeparator; }

std::string FloatText(int decimals, double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    decimals = std::clamp(decimals, 0, 18);
    // The C library rounds exact ties to even (1.25 -> "1.2"); the texts this program shows
    // round them away from zero, so print extra digits and round the decimal text here.
    const int extra = decimals + 20;
    const double magnitude = std::fabs(value);
    // The code below relies on printed holding integer digits, one non-digit point and at least
    // decimals + 1 digits after it.
    const std::string printed = FixedDigits(magnitude, extra);

    const size_t point = printed.find_first_not_of("0123456789");  // locale-proof
    const size_t keep = static_cast<size_t>(decimals);
    // Integer digits plus the first decimals fraction digits, with the point removed; the
    // following digit decides rounding. 1.25 with one decimal gives "12", the next digit 5 makes
    // it "13", shown as "1.3".
    std::string digits = printed.substr(0, point) + printed.substr(point + 1, keep);
    if (printed[point + 1 + keep] >= '5')
        IncrementDigits(digits);

    // Counting from the end allows for growth: 9.96 with one decimal gives "99" then "100", so
    // intLength is 2 and the text is "10.0".
    const size_t intLength = digits.size() - keep;
    std::string result = digits.substr(0, intLength);
    if (decimals > 0)
        result += decimalSeparator + digits.substr(intLength);
    // A value such as -0.004 with two decimals prints "0.00", and -0.0 prints "0", both without a
    // minus.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !isZero) ? "-" + result : result;
}

std::string IfText(bool condition, const std::string& a, const std::string& b) {
    return condition ? a : b;
}

int64_t IfInt(bool condition, int64_t a, int64_t b) { return condition ? a : b; }

std::string BoolText(bool condition) { return condition ? "TRUE" : "FALSE"; }

char BoolDigit(bool condition) { return condition ? '1' : '0'; }

std::string HexText(uint64_t value, int width) {
    std::string digits;
    // The do-while makes value 0 still yield "0"; 255 with width 4 gives "00FF".
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value & 15]);
        value >>= 4;
    } while (value != 0);
    return ZeroPad(digits, width);
}

int64_t ParseHex(const std::string& text) {
    static const std::string kDigits = "0123456789ABCDEF";
    const std::string body =
        Trim(UpperCaseAscii(StartsWith("0x", text, true) ? text.substr(2) : text));
    uint64_t value = 0;  // unsigned so that overlong texts wrap instead of overflowing
    for (char c : body) {
        const size_t digit = kDigits.find(c);
        if (digit == std::string::npos)
            return -1;
        value = value * 16 + digit;
    }
    // Values of 2^63 and above come out negative: "FFFFFFFFFFFFFFFF" gives -1.
    return static_cast<int64_t>(value);
}
