// Deterministic data for the extraction benchmark.
//   make_bench_files tree FOLDER      about 256 MB of mixed files in one folder: many small
//                                     text files, medium text and structured binary files,
//                                     a few large text files, large random files
//   make_bench_files big FILE BYTES   one file of mixed blocks (text, structured binary,
//                                     random), written piece by piece in bounded memory
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/binary_file.h"

namespace {

// A seeded generator plus a 4000-word vocabulary drawn from it at construction; one seed always
// gives the same bytes. Each fill appends until out reaches size, then cuts out to exactly size,
// so callers clear out first.
class DataMaker {
public:
    explicit DataMaker(uint64_t seed) : state_(seed) {
        for (int i = 0; i < 4000; ++i) {
            std::string word;
            // Words are 2 to 10 lowercase letters.
            size_t length = 2 + Next() % 9;
            for (size_t j = 0; j < length; ++j) word += static_cast<char>('a' + Next() % 26);
            words_.push_back(word);
        }
    }

    // splitmix64
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Lines of words, the frequent ones far more often than the rare ones (like prose or code).
    void Text(std::string& out, size_t size) {
        size_t column = 0;
        while (out.size() < size) {
            uint64_t r = Next();
            uint64_t a = r & 0xFFFF, b = (r >> 16) & 0xFFFF;
            // a and b are uniform in 0..65535, and their product leans toward small values, so low
            // indices come up far more often. For example a = b = 32768 gives 2^30 × 4000 >> 32 =
            // 1000. Since a × b < 2^32, the index stays below 4000.
            const std::string& word = words_[a * b * words_.size() >> 32];
            out += word;
            column += word.size() + 1;
            // A line ends once the column passes 72, or by a 1 in 23 chance; otherwise the
            // separator is ", " 1 time in 11, else a blank.
            if (column > 72 || (r >> 40) % 23 == 0) {
                out += "\r\n";
                column = 0;
            } else {
                out += (r >> 48) % 11 == 0 ? ", " : " ";
            }
        }
        out.resize(size);
    }

    // Records of slowly changing counters and small values with some noise, like tables or
    // program data.
    void Structured(std::string& out, size_t size) {
        // Each record is 16 bytes in native order: a counter rising by 1 to 4, a value 0..255, a
        // constant, and in 1 of 5 records a random 32-bit word, else 0.
        uint32_t counter = static_cast<uint32_t>(Next());
        while (out.size() < size) {
            uint64_t r = Next();
            counter += 1 + (r & 3);
            uint32_t fields[4] = {counter, static_cast<uint32_t>((r >> 8) & 0xFF), 0x00010000u,
                                  (r >> 20) % 5 == 0 ? static_cast<uint32_t>(r >> 32) : 0u};
            out.append(reinterpret_cast<const char*>(fields), sizeof fields);
        }
        out.resize(size);
    }

    // Raw generator output, 8 bytes a step, with no pattern for a compressor to use.
    void Random(std::string& out, size_t size) {
        while (out.size() < size) {
            uint64_t r = Next();
            out.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        out.resize(size);
    }

private:
    uint64_t state_;
    std::vector<std::string> words_;
};

// Exits with status 1 on any failed write or close, so the run never ends successfully with a file
// missing.
void WriteFile(const std::string& path, const std::string& bytes) {
    OutputFile out(path);
    if (!out.Write(bytes) || !out.Close()) {
        std::fprintf(stderr, "make_bench_files: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void MakeTree(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // The fixed seed fixes every name, size and content; changing the order of the calls below
    // changes every later file.
    DataMaker maker(2024);
    std::string data;
    auto file = [&](const std::string& name, void (DataMaker::*fill)(std::string&, size_t), size_t size) {
        data.clear();
        (maker.*fill)(data, size);
        WriteFile((folder / name).string(), data);
    };
    char name[64];
    for (int i = 0; i < 3000; ++i) {  // about 48 MB
        std::snprintf(name, sizeof name, "small_%04d.txt", i);
        // The size, 200 to 32199 bytes, is drawn before the fill runs. Averaging about 16 KB, 3000
        // files make about 48 MB.
        file(name, &DataMaker::Text, 200 + maker.Next() % 32000);
    }
    for (int i = 0; i < 40; ++i) {  // about 45 MB
        // Sizes run from 256 KiB up to just under 2.25 MiB; odd indices are structured .dat files,
        // even ones text .txt files.
        size_t size = 256 * 1024 + maker.Next() % (2 * 1024 * 1024);
        std::snprintf(name, sizeof name, "medium_%02d.%s", i, i % 2 ? "dat" : "txt");
        file(name, i % 2 ? &DataMaker::Structured : &DataMaker::Text, size);
    }
    file("large_text_1.txt", &DataMaker::Text, 48 << 20);
    file("large_text_2.log", &DataMaker::Text, 40 << 20);
    file("large_table.dat", &DataMaker::Structured, 24 << 20);
    file("large_random_1.bin", &DataMaker::Random, 32 << 20);
    file("large_random_2.cab", &DataMaker::Random, 16 << 20);
}

// Memory stays at one 1 MiB block; the last block is shorter when size is not a whole number of
// MiB. A failed write stops the loop, and Close then reports the failure.
void MakeBig(const std::string& path, uint64_t size) {
    DataMaker maker(1024);
    OutputFile out(path);
    std::string block;
    constexpr size_t kBlock = 1 << 20;
    for (uint64_t written = 0; written < size;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, size - written));
        block.clear();
        // Block index modulo 4 picks the kind: block 5 gives 1, structured; block 7 gives 3,
        // random.
        switch (written / kBlock % 4) {
        case 0:
        case 2: maker.Text(block, n); break;
        case 1: maker.Structured(block, n); break;
        default: maker.Random(block, n); break;
        }
        if (!out.Write(block)) break;
        written += n;
    }
    if (!out.Close()) {
        std::fprintf(stderr, "make_bench_files: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "tree" && argc == 3) {
        MakeTree(argv[2]);
    } else if (mode == "big" && argc == 4) {
        // A BYTES that is not a number reads as 0 and gives an empty file.
        MakeBig(argv[2], std::strtoull(argv[3], nullptr, 10));
    } else {
        std::fprintf(stderr, "usage: make_bench_files tree FOLDER | big FILE BYTES\n");
        return 2;
    }
    return 0;
}
