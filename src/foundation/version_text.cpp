/*
 * Builds and reshapes dotted version text. FileVersionText splits the two 32-bit halves of a fixed
 * file version into four 16-bit numbers. ShapeVersionText cuts such text down to a number of
 * parts, each zero-padded.
 */
#include "foundation/version_text.h"

#include "foundation/text_utils.h"

std::string FileVersionText(uint32_t versionMs, uint32_t versionLs) {
    return IntText(versionMs >> 16) + "." + IntText(versionMs & 0xFFFF) + "." +
           IntText(versionLs >> 16) + "." + IntText(versionLs & 0xFFFF);
}

std::string ShapeVersionText(const std::string& version, int digits, int parts) {
    if (digits <= 1 && parts >= 4)
        return version;
    const std::string numbers = KeepChars(ReplaceChar(version, ',', '.'), "0123456789.");
    const int width = digits > 0 ? digits : 0;
    std::string result;
    size_t start = 0;
    for (int part = 0; part < parts; ++part) {
        std::string number;
        // A start past the end (numbers.size() + 1) marks the text as used up, so each later part
        // is empty and becomes "0".
        if (start <= numbers.size()) {
            const size_t stop = numbers.find('.', start);
            number = numbers.substr(start, stop == std::string::npos ? std::string::npos
                                                                     : stop - start);
            start = stop == std::string::npos ? numbers.size() + 1 : stop + 1;
        }
        result += (part > 0 ? "." : "") + ZeroPad(number.empty() ? "0" : number, width);
    }
    return StripEnclosing(result, '.', true);
}
