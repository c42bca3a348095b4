// Prints the throughput of PackageChecksum on a 50 MiB file next to plain reads of the same
// file in 4 KiB and 256 KiB pieces, best of several runs (file in the page cache).
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/binary_file.h"
#include "package/package_file.h"

namespace {

// Runs work the given number of times and returns the shortest wall time in seconds, so a run
// slowed by other activity on the machine does not count; with zero runs it returns 1e9.
double BestSeconds(int runs, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "/tmp/vellum_checksum_bench.bin";
    const int64_t size = kChecksumSizeLimit;  // the largest file that is still summed
    {
        OutputFile out(path);
        std::vector<unsigned char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
        // Writes whole 1 MiB blocks until size is reached, so a size that is not a multiple of 1
        // MiB ends up rounded up to the next whole block.
        for (int64_t written = 0; written < size; written += static_cast<int64_t>(block.size())) out.Write(block.data(), block.size());
        if (!out.Close()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Volatile, so every result stored into it must really be written and the summing and reading
    // loops cannot be dropped as unused work.
    volatile uint32_t sink = 0;
    double checksum = BestSeconds(5, [&] { sink = sink + PackageChecksum(path, kTrailerLength); });
    auto plainRead = [&](size_t pieceSize) {
        return BestSeconds(5, [&] {
            InputFile in(path);
            std::vector<unsigned char> piece(pieceSize);
            uint32_t x = 0;
            while (size_t got = in.Read(piece.data(), piece.size())) x += piece[got - 1];
            sink = sink + x;
        });
    };
    double plain4k = plainRead(4096), plain256k = plainRead(256 * 1024);
    // One size in MiB serves all three rates, since all three passes read the same file.
    double mib = static_cast<double>(size) / (1 << 20);
    std::printf("file: %s, %.0f MiB\n", path.c_str(), mib);
    std::printf("PackageChecksum: %8.1f ms  %8.0f MiB/s\n", checksum * 1000, mib / checksum);
    std::printf("plain read 4K:   %8.1f ms  %8.0f MiB/s\n", plain4k * 1000, mib / plain4k);
    std::printf("plain read 256K: %8.1f ms  %8.0f MiB/s\n", plain256k * 1000, mib / plain256k);
    std::remove(path.c_str());
    return 0;
}
