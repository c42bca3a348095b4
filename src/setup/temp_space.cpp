/*
 * Builds the temporary-drive question from language strings and formats byte counts as megabytes.
 */
#include "setup/temp_space.h"

#include "foundation/text_utils.h"

std::string FormatMegabytes(double bytes) {
    double megabytes = bytes > 0 ? bytes / 1048576.0 : 0.0;
    // For example, 5 MB gets 2 decimals, and exactly 10 MB is not above 10, so it also gets 2.
    int decimals = megabytes > 10 ? 1 : megabytes >= 1 ? 2 : 3;
    return FloatText(decimals, megabytes);
}

std::string TempSpaceQuestion(const std::string& folder, double need, double free, bool confirmTempDrive,
                              FunctionRef<std::string(const std::string&)> text) {
    std::string message;
    if (confirmTempDrive) message = text("s2");
    // A shortage overrides the confirm text: a need of 5 MB against 3 MB free gives s3 even when
    // s2 was set.
    if (need >= free) message = text("s3");
    if (message.empty()) return message;
    message += text("s4") + text("s5") + text("s6");
    std::string drive = folder.empty() ? std::string() : UpperCaseAscii(folder.substr(0, 1)) + ":";
    message = ReplaceAll(message, "<DRIVE>", drive);
    message = ReplaceAll(message, "<SPACE_REQ>", FormatMegabytes(need));
    return ReplaceAll(message, "<SPACE_AVAIL>", FormatMegabytes(free));
}
