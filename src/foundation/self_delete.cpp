#include "foundation/self_delete.h"

std::string SelfDeleteBatchText(const std::string& exePath, const std::string& folder,
                                const std::string& batchPath, bool removeFolder,
                                const std::string& quote) {
    const std::string crlf = "\r\n";
    const std::string exe = quote + exePath + quote;
    // The loop ends only once the executable is deleted, which succeeds as soon as the
    // launcher's process has ended and released its image.
    std::string text = ":START" + crlf;
    text += "DEL " + exe + crlf;
    text += "IF exist " + exe + " GOTO START" + crlf;
    if (removeFolder) text += "RD " + quote + folder + quote + crlf;
    text += "DEL " + quote + batchPath + quote + crlf;
    return text;
}
