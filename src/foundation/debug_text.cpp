/*
 * Builds the run-log file name and line text, normalises line ends and cuts text into viewer
 * pieces, with no system calls.
 */
#include "foundation/debug_text.h"

#include <algorithm>

#include "foundation/text_utils.h"

std::string RunLogPathFor(const std::string& exePath) {
    // Either kind of slash ends the folder. The extension is then looked for only in the name, so
    // a dot in a folder name is never cut.
    const size_t slash = exePath.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : exePath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    // The agent's work copy is already called X_..., and logs under its own name.
    if (!StartsWith("X_", name))
        name = "X_" + name;
    // For example "C:\App\Setup.exe" becomes "C:\App\X_Setup.log", and "X_Setup.exe" becomes
    // "X_Setup.log" in its own folder.
    return folder + name + ".log";
}

std::string RunLogLineText(const std::string& stamp, uint32_t threadId,
                           const std::string& indent, const std::string& message) {
    return stamp + " " + PadLeft(IntText(threadId), 5) + indent + message + "\r\n";
}

std::string NormaliseLineEnds(const std::string& text) {
    // CR LF is marked first so that it becomes one line end, not two. The lone CR and LF follow,
    // and any NUL already in the text is turned into CR LF as well.
    const std::string nul(1, '\0');
    std::string marked = ReplaceAll(text, "\r\n", nul);
    marked = ReplaceAll(marked, "\r", nul);
    marked = ReplaceAll(marked, "\n", nul);
    return ReplaceAll(marked, nul, "\r\n");
}

std::vector<std::string> SplitViewerPieces(const std::string& text, size_t maxLength) {
    // A length of 0 would never advance start, so it is raised to 1.
    maxLength = std::max<size_t>(maxLength, 1);
    std::vector<std::string> pieces;
    for (size_t start = 0; start < text.size(); start += maxLength)
        pieces.push_back(text.substr(start, maxLength));
    return pieces;
}

std::string DebugExceptionText(const std::string& routine, const std::string& extra,
                               const std::string& message) {
    return " --- " + routine + "()" + (extra.empty() ? "" : " --- " + extra) + " --- " + message;
}
