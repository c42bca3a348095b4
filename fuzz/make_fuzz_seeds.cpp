// Writes the fuzzer's seed corpus into a folder: a handful of sound packages made by the
// package writer (stored, deflated, with a program to start, with three header blocks and an
// executable image), hand-made sets of two to four volumes (one without the package signature,
// one whose last volume is missing), and record bodies whose names hit what the fuzzer plants
// in the target folder, device names and names that differ only in letter case, with size
// limits, a small memory disk and the agent copy under several names; each wrapped as a fuzzer
// input.
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/binary_file.h"
#include "fuzz_input.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/record_names.h"
#include "planted_world.h"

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

// Record bodies for kRecordBodies: each piece is a flag byte (kCompressed or kStored) and a body.
const char kStored = 0, kCompressed = 1;
std::string Bodies(std::initializer_list<std::string> pieces) {
    std::string bodies;
    for (const std::string& piece : pieces)
        bodies += (bodies.empty() ? "" : std::string(1, fuzz_input::kBodySeparator)) + piece;
    return bodies;
}

std::string NamedBody(char flag, const std::string& name, const std::string& contents) {
    return flag + ("|" + name + "|0|" + Body(contents));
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
    WriteSeed(folder, "stored", Join(0, {Written(stored, scratch)}));
    WriteSeed(folder, "stored_checksum_kept", Join(kKeepStoredChecksum, {Written(stored, scratch)}));

    PackageLayout deflated;
    deflated.LanguageTable = LanguageTable();
    deflated.AgentRecord = "|C:\\Updates\\|product.upd.xml|agent.exe|" + ScrambleToken("PRODUCT-1") + "|1|";
    deflated.CompressionLevel = 6;
    deflated.Files = {{"Engine.exe", "", "MZ" + Text(600, 1), time, true, " /S /LOG=setup.log"},
                      {"data.txt", "", Text(5000, 2), time, false, ""}};
    WriteSeed(folder, "deflated", Join(kAgentCopy, {Written(deflated, scratch)}));

    PackageLayout full = deflated;
    full.Stub = Stub();
    full.HasDownloadRecord = true;
    full.DownloadRecord =
        "|https://example.com/files/|product.pkg|1|" + ScrambleToken("DOWNLOAD-7") + "|123456|";
    full.Options = kOptConfirmTempDrive | kOptShowActivityBar | kOptAgentRunLog;
    full.WriteAgentCopy = 1;
    full.CompressionLevel = 9;
    const std::string executable = Written(full, scratch);
    WriteSeed(folder, "executable_three_blocks", Join(kAgentCopy, {executable}));
    // The agent copy under other names: only the file part of a path counts; refused names;
    // planted ones (a link is refused, a hard link is cut off and replaced).
    const int agentNames[] = {1, 3, 4, 6, 7, 13};
    for (int name : agentNames) {
        Settings settings;
        settings.AgentName = name;
        WriteSeed(folder, "agent_name_" + std::to_string(name), Join(kAgentCopy, {executable}, &settings));
    }

    // A file cut across two volumes, the program to start in the first, a file in the second.
    std::string first = HeaderBlocks() + FramedRecord("|go.exe*|0|" + Body(Text(3, 3)), true) +
                        FramedRecord("|big.bin|0|" + Body(Text(3000, 3)), true);
    std::string second = FramedRecord("|big.bin|0|" + Body(Text(2000, 4)), false) +
                         FramedRecord("|small.txt|0|" + Body("small"), true);
    WriteSeed(folder, "two_volumes", Join(kTwoVolumes, {SealedVolume(first, 4, true), SealedVolume(second, 4, false)}));
    WriteSeed(folder, "two_volumes_forced",
              Join(kTwoVolumes | kForcePrompt | kKeepStoredChecksum,
                   {SealedVolume(first, 4, true), SealedVolume(second, 4, false)}));

    // Four volumes: a file cut across three of them, a volume without the package signature
    // (skipped, but it says the package goes on), names folded by letter case across volumes.
    {
        Settings four;
        four.ExtraVolumes = 2;
        std::string unsigned3 = SealedVolume(FramedRecord("|lost.txt|0|" + Body("never written"), false), 1, true);
        unsigned3[unsigned3.size() - kTrailerLength + 12] = 0;  // the signature's first byte
        const std::vector<std::string> set = {
            SealedVolume(first, 4, true),
            SealedVolume(FramedRecord("|BIG.BIN|0|" + Body(Text(700, 6)), true) +
                             FramedRecord("|Notes.txt|0|" + Body("notes 1\r\n"), false),
                         2, true),
            unsigned3,
            SealedVolume(FramedRecord("|big.bin|0|" + Body(Text(900, 7)), false) +
                             FramedRecord("|NOTES.TXT|0|" + Body("notes 2\r\n"), true),
                         2, false)};
        WriteSeed(folder, "four_volumes", Join(kTwoVolumes, set, &four));
        Settings three = four;
        three.ExtraVolumes = 1;
        WriteSeed(folder, "three_volumes_last_missing",
                  Join(kTwoVolumes, {set[0], set[1], SealedVolume(FramedRecord("|more.txt|0|" + Body("more"), false), 1, true)},
                       &three));
    }

    // Bodies the fuzzer frames itself: a file in two parts, the program to start with a time,
    // a body without a name header.
    WriteSeed(folder, "record_bodies",
              Join(kRecordBodies | kAgentCopy,
                   {Bodies({kCompressed + ("|notes.txt|0|" + Body(Text(300, 5))),
                            kStored + ("|Engine.exe* /S|" + std::to_string(time) + "|" + Body("MZ")),
                            kStored + ("|notes.txt|0|" + Body("appended")), kCompressed + std::string("no name header")})}));

    // Names of what is planted in the target: refused (links, FIFO, folder) or cut off (the
    // hard link, then appended to); a program to start whose name is a link is never named.
    const std::string plantedBodies =
        Bodies({NamedBody(kStored, planted::kLinkToFile, "through a link"),
                NamedBody(kCompressed, planted::kDanglingLink, "through a dangling link"),
                NamedBody(kStored, planted::kLinkToFolder, "onto a link to a folder"),
                NamedBody(kStored, planted::kHardLink, "a new file, not the canary"),
                NamedBody(kCompressed, planted::kPipe, "into a pipe"),
                NamedBody(kStored, planted::kFolder, "onto a folder"),
                NamedBody(kStored, "HARD.TXT", " appended"),
                kStored + ("|" + std::string(planted::kLinkToFile) + "* /S|0|" + Body("MZ")),
                NamedBody(kStored, "plain.txt", "plain")});
    WriteSeed(folder, "planted_names", Join(kRecordBodies, {plantedBodies}));

    // Device names in several spellings, one as the program to start, and names that differ
    // only in letter case (one file, written in package order).
    WriteSeed(folder, "device_names",
              Join(kRecordBodies,
                   {Bodies({NamedBody(kStored, "NUL", "nul"), NamedBody(kStored, "com1.txt", "com1"),
                            NamedBody(kCompressed, "CONIN$", "conin"), NamedBody(kStored, "COM\xB9", "com1 superscript"),
                            NamedBody(kStored, "lpt\xC2\xB2.log", "lpt2 superscript"), NamedBody(kStored, "Aux .txt", "aux"),
                            kStored + ("|nul.exe* /S|0|" + Body("MZ")), NamedBody(kStored, "NULL.txt", "a plain name")})}));
    WriteSeed(folder, "case_folded",
              Join(kRecordBodies,
                   {Bodies({NamedBody(kStored, "Notes.txt", "one "), NamedBody(kCompressed, "NOTES.TXT", "two "),
                            NamedBody(kStored, "notes.txt", "three"), kStored + ("|run.exe*|0|" + Body("MZ")),
                            NamedBody(kStored, "RUN.EXE", " part two")})}));

    // Damage: a stream that goes wrong after some output (the file keeps what came before), a
    // stream cut short, a record running past the end of its volume, bytes after a complete
    // stream (accepted), and a stored checksum that does not match (kept as stored).
    {
        std::string broken = FramedRecord("|broken.txt|0|" + Body(Text(2000, 12)), true);
        broken[broken.size() / 2] = static_cast<char>(broken[broken.size() / 2] ^ 0x55);
        std::string cut = FramedRecord("|cut.txt|0|" + Body(Text(900, 13)), true);
        cut.resize(cut.size() - 20);
        cut.replace(0, 4, LittleEndian(static_cast<uint32_t>(cut.size() - 4)));
        std::string trailing = FramedRecord("|trailing.txt|0|" + Body("whole"), true) + "extra";
        trailing.replace(0, 4, LittleEndian(static_cast<uint32_t>(trailing.size() - 4)));
        const std::string good = FramedRecord("|good.txt|0|" + Body("before the damage"), false);
        WriteSeed(folder, "damaged_stream", Join(0, {SealedVolume(HeaderBlocks() + good + broken, 2, false)}));
        WriteSeed(folder, "stream_cut_short", Join(0, {SealedVolume(HeaderBlocks() + good + cut, 2, false)}));
        WriteSeed(folder, "trailing_data", Join(0, {SealedVolume(HeaderBlocks() + trailing + good, 2, false)}));
        std::string past = HeaderBlocks() + good + LittleEndian(static_cast<uint32_t>(-5000)) + "|past.txt|0|";
        WriteSeed(folder, "record_past_end", Join(0, {SealedVolume(past + std::string(80, 'x'), 2, false)}));
        // The last header block runs past the end of the volume: no agent copy can be made.
        const std::string cutHeader = LittleEndian(9) + "languages" + LittleEndian(static_cast<uint32_t>(-1000000)) +
                                      "agent" + std::string(80, '\0');
        WriteSeed(folder, "header_block_past_end", Join(kAgentCopy, {SealedVolume(cutHeader, 0, false)}));
        std::string mismatch = SealedVolume(HeaderBlocks() + good, 1, false);
        mismatch[mismatch.size() - kTrailerLength + 16] = 0x55;  // the stored checksum
        WriteSeed(folder, "checksum_mismatch", Join(kKeepStoredChecksum, {mismatch}));
    }

    // A size limit in the middle of the second file, and a memory disk that fills up in the
    // program's second part.
    {
        Settings limit;
        limit.MaxBytes = 350;
        WriteSeed(folder, "size_limit", Join(kRecordBodies | kAgentCopy,
                                             {Bodies({NamedBody(kCompressed, "first.txt", Text(300, 8)),
                                                      NamedBody(kStored, "second.txt", Text(200, 9)),
                                                      NamedBody(kStored, "third.txt", "never")})},
                                             &limit));
        Settings room;
        room.DiskRoom = 64;
        WriteSeed(folder, "disk_room", Join(kRecordBodies, {Bodies({kStored + ("|setup.exe*|0|" + Body(Text(40, 10))),
                                                                    NamedBody(kStored, "SETUP.EXE", Text(40, 11)),
                                                                    NamedBody(kStored, "after.txt", "x")})},
                                            &room));
    }
    return 0;
}
