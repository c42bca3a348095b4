// Writes the fuzzer's seed corpus into a folder: a handful of sound packages made by the
// package writer (stored, deflated, with a program to start, with three header blocks and an
// executable image), a hand-made set of two volumes and a few record bodies, each wrapped as
// a fuzzer input.
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/binary_file.h"
#include "fuzz_input.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/record_names.h"

namespace fs = std::filesystem;

namespace {

// Two language sections (items separated by 0x01) in a list separated by 0x02.
std::string LanguageTable() {
    auto section = [](const std::string& items) { return "\x01" + items + "\x01"; };
    return "\x02" + section("English\x01s7=Bad CRC!\x01" "BtnText=&OK|&Cancel\x01" "Charset=0\x01" "FontSize=9") +
           "\x02" + section("Deutsch\x01s7=Falsche Pr\xFC" "fsumme!\x01" "FontName=Arial") + "\x02";
}

// An executable image just large enough for the package reader: "MZ", "PE" at 256.
std::string Stub() {
    std::string image(1024, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[256] = 'P';
    image[257] = 'E';
    return image;
}

// The zero byte that ends a name header, then the contents.
std::string Body(const std::string& contents) {
    return std::string(1, '\0') + contents;
}

std::string Text(size_t size, unsigned seed) {
    static const char* const kWords[] = {"setup ", "volume ", "record ", "file ", "the ", "zlib ", "\r\n"};
    std::string text;
    while (text.size() < size) {
        seed = seed * 1103515245u + 12345u;
        text += kWords[(seed >> 16) % 7];
    }
    text.resize(size);
    return text;
}

std::string Written(const PackageLayout& layout, const fs::path& scratch) {
    std::string error = WritePackage(layout, scratch.string());
    std::string bytes;
    if (!error.empty() || !ReadWholeFile(scratch.string(), bytes)) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.empty() ? "cannot read the package" : error.c_str());
        std::exit(1);
    }
    fs::remove(scratch);
    return bytes;
}

void WriteSeed(const fs::path& folder, const std::string& name, const std::string& input) {
    OutputFile out((folder / name).string());
    if (!out.Write(input) || !out.Close()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const fs::path scratch = folder / "package.tmp";
    const uint32_t time = PackFileTime(2024, 5, 17, 9, 30, 12);
    using namespace fuzz_input;

    PackageLayout stored;
    stored.LanguageTable = "languages";
    stored.AgentRecord = "|https://example.com/update/|updates/product.upd|agent.exe||0|";
    stored.CompressionLevel = 0;
    stored.Files = {{"readme.txt", "", "Read me first.\r\n", time, false, ""},
                    {"empty.dat", "", "", 0, false, ""},
                    {"readme.txt", "", "A second part, appended.", 0, false, ""}};
    WriteSeed(folder, "stored", Join(0, Written(stored, scratch)));
    WriteSeed(folder, "stored_checksum_kept", Join(kKeepStoredChecksum, Written(stored, scratch)));

    PackageLayout deflated;
    deflated.LanguageTable = LanguageTable();
    deflated.AgentRecord = "|C:\\Updates\\|product.upd.xml|agent.exe|" + ScrambleToken("PRODUCT-1") + "|1|";
    deflated.CompressionLevel = 6;
    deflated.Files = {{"Engine.exe", "", "MZ" + Text(600, 1), time, true, " /S /LOG=setup.log"},
                      {"data.txt", "", Text(5000, 2), time, false, ""}};
    WriteSeed(folder, "deflated", Join(kAgentCopy, Written(deflated, scratch)));

    PackageLayout full = deflated;
    full.Stub = Stub();
    full.HasDownloadRecord = true;
    full.DownloadRecord =
        "|https://example.com/files/|product.pkg|1|" + ScrambleToken("DOWNLOAD-7") + "|123456|";
    full.Options = kOptConfirmTempDrive | kOptShowActivityBar | kOptAgentRunLog;
    full.WriteAgentCopy = 1;
    full.CompressionLevel = 9;
    WriteSeed(folder, "executable_three_blocks", Join(kAgentCopy, Written(full, scratch)));

    // A file cut across two volumes, the program to start in the first, a file in the second.
    std::string first = HeaderBlocks() + FramedRecord("|go.exe*|0|" + Body(Text(3, 3)), true) +
                        FramedRecord("|big.bin|0|" + Body(Text(3000, 3)), true);
    std::string second = FramedRecord("|big.bin|0|" + Body(Text(2000, 4)), false) +
                         FramedRecord("|small.txt|0|" + Body("small"), true);
    WriteSeed(folder, "two_volumes", Join(kTwoVolumes, SealedVolume(first, 4, true), SealedVolume(second, 4, false)));
    WriteSeed(folder, "two_volumes_forced",
              Join(kTwoVolumes | kForcePrompt | kKeepStoredChecksum, SealedVolume(first, 4, true),
                   SealedVolume(second, 4, false)));

    // Bodies the fuzzer frames itself: a file in two parts, the program to start with a time,
    // a body without a name header.
    const char kStored = 0, kCompressed = 1;
    std::string bodies;
    for (const std::string& piece : {kCompressed + ("|notes.txt|0|" + Body(Text(300, 5))),
                                     kStored + ("|Engine.exe* /S|" + std::to_string(time) + "|" + Body("MZ")),
                                     kStored + ("|notes.txt|0|" + Body("appended")),
                                     kCompressed + std::string("no name header")})
        bodies += (bodies.empty() ? "" : std::string(1, kBodySeparator)) + piece;
    WriteSeed(folder, "record_bodies", Join(kRecordBodies | kAgentCopy, bodies));
    return 0;
}
