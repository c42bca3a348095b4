// The batch file with which the launcher removes its own executable after it has ended.
#pragma once
#include <string>

// Name of the batch file in the temporary folder.
inline constexpr const char* kSelfDeleteBatchName = "_DEL_ME_.BAT";

// The batch text, every line ending in CR LF: it retries deleting exePath until the file is
// gone, then (with removeFolder) removes folder, and finally deletes itself (batchPath).
// Every path is enclosed in quote: a double quote, or nothing for short (8.3) paths.
std::string SelfDeleteBatchText(const std::string& exePath, const std::string& folder,
                                const std::string& batchPath, bool removeFolder,
                                const std::string& quote);
