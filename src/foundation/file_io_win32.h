// Whole-file and partial reads and writes, appending and sizes. Failures are values: false,
// 0 or empty text.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/file_pieces.h"

// Size of the first directory entry matching path (any attribute); 0 when there is none.
int64_t FileSizeByName(const std::string& path);
// The bytes from offset up to the end, or at most maxLength of them (0: no limit). Empty
// (and false) when the file is missing, the offset is negative or not below the size, or
// fewer bytes than asked could be read. Others may read and write the file meanwhile.
bool ReadFilePart(const std::string& path, int64_t maxLength, std::string& text, int64_t offset);
// Writes text to path, in pieces when progress is given or the text is long (file_pieces.h).
// Without append the file is made anew; with append it is extended at its end (or created),
// others may have it open meanwhile. The packed date (0: none) is applied only when every
// byte was written; true then.
bool WriteStringToFile(const std::string& path, const std::string& text, uint32_t packedDate, bool append,
                       const FileProgress& progress);
// Appends text in one piece to path, creating it when missing; others may have it open
// meanwhile. Applies the packed date when it is not 0. True when every byte was written.
bool AppendToFile(const std::string& path, const std::string& text, uint32_t packedDate);
