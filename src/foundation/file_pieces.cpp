/*
 * Writes a string through a caller-supplied piece writer, either in one call or in a loop of
 * pieces sized by WritePieceSize. The loop reports progress after each piece and ends on a
 * zero-length write or a set stop flag.
 */
#include "foundation/file_pieces.h"

#include <algorithm>

size_t WritePieceSize(size_t length) {
    const size_t tenth = length / 10;
    // For example, 5000 bytes gives a tenth of 500, so pieces are 1024; 300 bytes gives a single
    // piece of 300.
    if (tenth <= 1024) return std::min<size_t>(1024, length);
    return std::min(tenth, kWholeWriteLimit);
}

bool WriteInPieces(const std::string& text, const FileProgress& progress, const PieceWrite& write) {
    const size_t length = text.size();
    if (!progress && length <= kWholeWriteLimit) return length == 0 || write(text.data(), length) == length;

    const size_t piece = WritePieceSize(length);
    const int high = static_cast<int>(length);
    bool stop = false;
    if (progress) progress(0, 0, high, 0, 1, stop);
    size_t done = 0;
    while (done < length && !stop) {
        const size_t written = write(text.data() + done, std::min(piece, length - done));
        // Without this break, a writer that makes no progress would keep the loop running forever.
        if (written == 0) break;
        done += written;
        if (progress) progress(0, 0, high, static_cast<int>(done), 1, stop);
    }
    return done == length;
}
