// How long file writes are cut into pieces, and the progress callback they report to between
// pieces. The platform supplies the write of one piece.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

// Shaped like the display procedure (mode, low, high, position, step), but the last argument
// is a stop flag, cleared before the first call, that the callback may set.
using FileProgress = std::function<void(int mode, int low, int high, int position, int step, bool& stop)>;
// Writes up to size bytes and returns how many were written; 0 ends the writing.
using PieceWrite = std::function<size_t(const char* data, size_t size)>;

// Texts up to this length are written at once when nobody watches the progress.
inline constexpr size_t kWholeWriteLimit = 1048576;

// A tenth of the length, but at least 1024 bytes (or the whole length when shorter) and at
// most 1 MiB.
size_t WritePieceSize(size_t length);
// Writes text through write: at once when there is no progress callback and the text is at
// most kWholeWriteLimit long, otherwise in pieces of WritePieceSize. The callback hears
// mode 0 with (0, length, 0, 1) first and then the same with the bytes written so far after
// each piece. Ends when everything is written, a write returns 0 or the stop flag is set;
// true when every byte was written.
bool WriteInPieces(const std::string& text, const FileProgress& progress, const PieceWrite& write);
