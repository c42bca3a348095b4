/*
 * Tests for cutting a text into pieces for a write function. They cover the piece-size rule,
 * single writes when there is no progress callback, kilobyte pieces with positions reported to a
 * callback, ending early on a stop flag or a failed write, and continuing short writes. Recorder
 * supplies both the write function and the callback. It keeps the piece sizes, reported positions
 * and written bytes, so each test compares them with fixed lists.
 */
#include "foundation/file_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FilePiecesTest, PieceSize) {
    // The expected sizes are a tenth of the length rounded down, kept between 1024 and 1048576 and
    // never above the length: 10249 gives 1024, 10250 gives 1025, 3145728 gives 314572, and
    // 20000000 is held to 1048576.
    const std::vector<std::pair<size_t, size_t>> cases = {
        {0, 0},           {500, 500},       {1024, 1024},     {5000, 1024},
        {10249, 1024},    {10250, 1025},    {3145728, 314572}, {10485760, 1048576},
        {20000000, 1048576},
    };
    for (const auto& [length, piece] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(WritePieceSize(length), piece);
    }
}

// Records the pieces handed to the writer and the callback's positions.
struct Recorder {
    std::vector<size_t> pieces;
    std::vector<int> positions;
    std::string written;
    size_t failFromPiece = SIZE_MAX;  // this piece and later ones write nothing
    int stopAtCall = -1;              // the callback sets the stop flag on this call

    PieceWrite Writer() {
        // The function captures this, so the Recorder must outlive every call made through it.
        return [this](const char* data, size_t size) -> size_t {
            // A refused write is not recorded, so pieces.size() stays at failFromPiece and every
            // later call fails as well.
            if (pieces.size() >= failFromPiece) return 0;
            pieces.push_back(size);
            written.append(data, size);
            return size;
        };
    }
    FileProgress Progress(int length) {
        return [this, length](int mode, int low, int high, int position, int step, bool& stop) {
            EXPECT_FALSE(stop) << "the flag starts cleared and only the callback sets it";
            EXPECT_EQ(mode, 0);
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, length);
            EXPECT_EQ(step, 1);
            if (static_cast<int>(positions.size()) == stopAtCall) stop = true;
            positions.push_back(position);
        };
    }
};

std::string Text(size_t length) {
    std::string text(length, '\0');
    // Letters cycle from a to z, so a piece written at the wrong offset, or twice, shows up when
    // written is compared.
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(FilePiecesTest, WithoutCallbackUpToOneMebibyteAtOnceLongerInTenths) {
    for (size_t length : {size_t{1}, size_t{5000}, kWholeWriteLimit}) {
        SCOPED_TRACE(length);
        Recorder recorder;
        EXPECT_TRUE(WriteInPieces(Text(length), {}, recorder.Writer()));
        EXPECT_EQ(recorder.pieces, std::vector<size_t>{length});
    }
    const std::string big = Text(3 * 1048576);
    Recorder recorder;
    EXPECT_TRUE(WriteInPieces(big, {}, recorder.Writer()));
    // At 314572 bytes a piece, ten pieces cover 3145720 of the 3145728 bytes, leaving a last piece
    // of 8.
    std::vector<size_t> expected(10, 314572);
    expected.push_back(8);
    EXPECT_EQ(recorder.pieces, expected);
    EXPECT_EQ(recorder.written, big);

    Recorder empty;
    EXPECT_TRUE(WriteInPieces("", {}, empty.Writer()));
    EXPECT_TRUE(empty.pieces.empty());
}

TEST(FilePiecesTest, WithCallbackInKilobytePiecesAndPositionsAfterEach) {
    const std::string text = Text(5000);
    Recorder recorder;
    EXPECT_TRUE(WriteInPieces(text, recorder.Progress(5000), recorder.Writer()));
    EXPECT_EQ(recorder.pieces, (std::vector<size_t>{1024, 1024, 1024, 1024, 904}));
    // Six reports for five pieces: one at 0 before anything is written, then one after each piece,
    // ending at the full length of 5000.
    EXPECT_EQ(recorder.positions, (std::vector<int>{0, 1024, 2048, 3072, 4096, 5000}));
    EXPECT_EQ(recorder.written, text);

    // An empty text still tells the callback where it starts.
    Recorder empty;
    EXPECT_TRUE(WriteInPieces("", empty.Progress(0), empty.Writer()));
    EXPECT_TRUE(empty.pieces.empty());
    EXPECT_EQ(empty.positions, std::vector<int>{0});
}

TEST(FilePiecesTest, StopFlagAndFailedWriteEndTheWriting) {
    const std::string text = Text(5000);
    Recorder stopped;
    stopped.stopAtCall = 2;  // after the second piece
    // The third report, at 2048, sets the flag, so no third piece follows and the result is false.
    EXPECT_FALSE(WriteInPieces(text, stopped.Progress(5000), stopped.Writer()));
    EXPECT_EQ(stopped.pieces, (std::vector<size_t>{1024, 1024}));

    Recorder beforeAny;
    // Call 0 is the report at position 0, so the flag is set before any piece is written.
    beforeAny.stopAtCall = 0;
    EXPECT_FALSE(WriteInPieces(text, beforeAny.Progress(5000), beforeAny.Writer()));
    EXPECT_TRUE(beforeAny.pieces.empty());

    Recorder failing;
    failing.failFromPiece = 3;
    // The fourth write returns 0. The first three pieces stay written, and the report at 3072 is
    // the last one, with none after the failed piece.
    EXPECT_FALSE(WriteInPieces(text, failing.Progress(5000), failing.Writer()));
    EXPECT_EQ(failing.written, text.substr(0, 3072));
    EXPECT_EQ(failing.positions, (std::vector<int>{0, 1024, 2048, 3072}));

    Recorder whole;
    whole.failFromPiece = 0;
    EXPECT_FALSE(WriteInPieces(text, {}, whole.Writer()));
}

TEST(FilePiecesTest, ShortWritesAreContinuedFromWhereTheyStopped) {
    const std::string text = Text(3000);
    std::string written;
    std::vector<size_t> asked;
    const PieceWrite half = [&](const char* data, size_t size) {
        asked.push_back(size);
        // Accepts the upper half of each request, so the remaining bytes must be asked for again;
        // a request of 1 still advances by 1.
        const size_t n = (size + 1) / 2;
        written.append(data, n);
        return n;
    };
    // A callback that does nothing still selects kilobyte pieces, which is why the first request
    // is 1024.
    EXPECT_TRUE(WriteInPieces(text, [](int, int, int, int, int, bool&) {}, half));
    EXPECT_EQ(written, text);
    EXPECT_EQ(asked.front(), 1024u);
}

}  // namespace
