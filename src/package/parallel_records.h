// The records of a one-file package, deflated on all cores: worker threads deflate the smaller
// files into memory ahead of the writer, which writes every record in order and deflates the
// large files itself as it writes them, so memory stays bounded whatever the files' sizes.
// The bytes are the same as one thread writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/binary_file.h"

struct PackageLayout;

// Files up to this size are deflated by the workers; larger ones by the writer as it goes.
inline constexpr uint64_t kParallelFileLimit = 16 << 20;
// The most file bytes the workers take on ahead of the writer.
inline constexpr uint64_t kAheadBytes = 64 << 20;

// Appends one record per file of the layout to out (level 1 to 9) and the file sizes to sizes;
// an error text, empty on success. workers 0 takes one per core.
std::string WriteRecordsInParallel(const PackageLayout& layout, OutputFile& out, std::vector<uint64_t>& sizes,
                                   unsigned workers = 0);
