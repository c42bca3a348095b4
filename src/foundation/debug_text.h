// The texts of the two diagnostic channels, kept free of the system so they can be tested:
// the run-log file name and line, and how debug output is cut and normalised.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The debug viewer takes text in pieces of at most this many characters.
inline constexpr size_t kViewerPieceLength = 128;

// The run log of a launcher: its own folder, then "X_" and its file name with the extension
// changed to ".log". A name that already begins with "X_" (with this case) gets no second one.
std::string RunLogPathFor(const std::string& exePath);
// One run-log line: stamp, a blank, the thread id padded with blanks to 5 characters, the
// indent, the message, CR LF.
std::string RunLogLineText(const std::string& stamp, uint32_t threadId,
                           const std::string& indent, const std::string& message);
// Every CR LF, lone CR and lone LF (and every NUL) becomes CR LF.
std::string NormaliseLineEnds(const std::string& text);
// Consecutive pieces of at most maxLength characters that join to the text; none for an
// empty text. A maxLength of 0 counts as 1.
std::vector<std::string> SplitViewerPieces(const std::string& text,
                                           size_t maxLength = kViewerPieceLength);
// " --- " routine "()" [" --- " extra] " --- " message.
std::string DebugExceptionText(const std::string& routine, const std::string& extra,
                               const std::string& message);
