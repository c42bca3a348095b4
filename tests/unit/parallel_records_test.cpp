// Records deflated on several threads are the bytes one thread writes, in file order, with
// files above the workers' limit deflated by the writer in between; a file that fails stops the
// writing with its own error, whichever threads were busy.
#include "package/parallel_records.h"

#include <gtest/gtest.h>

#include <random>

#include "package/package_writer.h"
#include "package/record_writer.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace {

// Every seventh byte is random and the rest cycle through 23 letters, so deflate finds repeats
// while each seed gives distinct output.
std::string Mixed(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 7 == 0 ? generator() : 'a' + i % 23);
    return bytes;
}

// Thirty files of 1000 + 7919 * i bytes, from 1000 to 230651, plus large.bin inserted at index 10,
// just over kParallelFileLimit.
PackageLayout ManyFiles() {
    PackageLayout layout;
    layout.CompressionLevel = 6;
    for (unsigned i = 0; i < 30; ++i)
        layout.Files.push_back({"file" + std::to_string(i) + ".txt", "", Mixed(1000 + i * 7919, i), 0, false, ""});
    // Larger than the workers take: the writer deflates it between the others.
    layout.Files.insert(layout.Files.begin() + 10,
                        {"large.bin", "", Mixed(static_cast<size_t>(kParallelFileLimit) + 4096, 99), 0, false, ""});
    return layout;
}

// The reference bytes come from writing each record in turn on this thread at the layout's level.
std::string OneThreadRecords(const PackageLayout& layout, const std::string& path) {
    OutputFile out(path);
    for (const PackageFileEntry& entry : layout.Files) {
        uint64_t size = 0;
        EXPECT_EQ(WriteFileRecord(out, entry, layout.CompressionLevel, size), "");
    }
    out.Close();
    return FileText(path);
}

}  // namespace

TEST(ParallelRecords, WriteTheBytesOneThreadWritesWithTheFileSizes) {
    ScratchFolder folder;
    const PackageLayout layout = ManyFiles();
    const std::string expected = OneThreadRecords(layout, folder.File("one.bin"));
    // Whatever the worker count, the output must be byte-identical to the reference, and sizes
    // holds one entry per file with its content size.
    for (unsigned workers : {1u, 2u, 5u}) {
        const std::string path = folder.File("parallel" + std::to_string(workers));
        std::vector<uint64_t> sizes;
        {
            OutputFile out(path);
            ASSERT_EQ(WriteRecordsInParallel(layout, out, sizes, workers), "") << workers;
            ASSERT_TRUE(out.Close());
        }
        EXPECT_TRUE(FileText(path) == expected) << workers << " workers wrote other bytes";
        ASSERT_EQ(sizes.size(), layout.Files.size());
        for (size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], layout.Files[i].Contents.size()) << i;
    }
}

// Files 5 and 20 name source files that do not exist. Even with three workers the error names file
// 5, the first in order, and only files 0 to 4 get sizes.
TEST(ParallelRecords, TheFirstFailingFileInOrderEndsTheWriting) {
    ScratchFolder folder;
    PackageLayout layout = ManyFiles();
    layout.Files[5] = {"missing5.txt", folder.File("missing5.txt"), "", 0, false, ""};
    layout.Files[20] = {"missing20.txt", folder.File("missing20.txt"), "", 0, false, ""};
    for (unsigned workers : {1u, 3u}) {
        OutputFile out(folder.File("failed"));
        std::vector<uint64_t> sizes;
        const std::string error = WriteRecordsInParallel(layout, out, sizes, workers);
        EXPECT_NE(error.find("missing5.txt"), std::string::npos) << error;
        EXPECT_EQ(sizes.size(), 5u) << "the files before it were written";
    }
}
