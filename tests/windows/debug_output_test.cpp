// The debug output as a viewer sees it: pieces of at most 128 characters handed over as
// global atoms with the ".V_DebugMsg." message, and the file modes of the channel.
#include "foundation/debug_output_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "message_window.h"
#include "foundation/text_utils.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

// Texts no other writer produces, so that atoms and viewer text can be told apart.
std::string Unique(const std::string& text) {
    static int counter = 0;
    return text + "#" + IntText(GetCurrentProcessId()) + "." + IntText(++counter);
}

TEST(DebugOutputTest, LongLineReachesTheViewerInPieces) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    std::string line = Unique("long line ");
    for (char c = 'a'; line.size() < 300; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) line += c;
    ASSERT_EQ(line.size(), 300u);

    DebugWrite(line);

    // The send is synchronous, so every piece has arrived when DebugWrite returns.
    const std::vector<DebugViewer::Piece> pieces = viewer.Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    std::string joined;
    for (const DebugViewer::Piece& piece : pieces) {
        EXPECT_EQ(piece.Sender, 1u);
        EXPECT_LE(piece.Text.size(), 128u);
        EXPECT_FALSE(piece.Text.empty());
        // The atom was deleted as soon as the viewer had read it.
        EXPECT_EQ(GlobalFindAtomA(piece.Text.c_str()), 0) << piece.Text;
        joined += piece.Text;
    }
    EXPECT_EQ(joined, line + "\r\n");
}

TEST(DebugOutputTest, ShortLinesTraceLinesAndExceptions) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());

    DebugWrite("");
    EXPECT_EQ(viewer.Text(), "\r\n");
    viewer.Clear();

    const std::string text = Unique(" HTTP_DownloadFile_Incremental: timeout");
    TraceLine(text);
    ASSERT_EQ(viewer.Pieces().size(), 1u);
    EXPECT_EQ(viewer.Text(), IntText(GetCurrentProcessId()) + text + "\r\n");
    viewer.Clear();

    DebugException("YieldX", "", "Access violation");
    DebugException("Utils.GetExeVersion", "C:\\a.exe", "no version");
    EXPECT_EQ(viewer.Text(),
              " --- YieldX() --- Access violation\r\n"
              " --- Utils.GetExeVersion() --- C:\\a.exe --- no version\r\n");
    viewer.Clear();

    DebugWriteRaw("no line end");
    DebugWriteRaw("");
    EXPECT_EQ(viewer.Text(), "no line end");
}

TEST(DebugOutputTest, WithoutViewerNothingIsLeftBehind) {
    ASSERT_EQ(FindWindowA(".VDebug.", nullptr), nullptr);
    const std::string line = Unique("nobody listens");
    DebugWrite(line);
    EXPECT_EQ(GlobalFindAtomA((line + "\r\n").c_str()), 0);
}

TEST(DebugOutputTest, LinesFromTwoThreadsStayWhole) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    // 200-character lines take two pieces each; the lock keeps a line's pieces together.
    auto writer = [](char fill) {
        for (int i = 0; i < 40; ++i) DebugWrite(std::string(200, fill));
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();

    const std::vector<DebugViewer::Piece> pieces = viewer.Pieces();
    ASSERT_EQ(pieces.size(), 160u);
    int lines[2] = {0, 0};
    for (size_t i = 0; i < pieces.size(); i += 2) {
        const std::string whole = pieces[i].Text + pieces[i + 1].Text;
        ASSERT_EQ(whole.size(), 202u);
        const char fill = whole[0];
        ASSERT_TRUE(fill == 'a' || fill == 'b');
        EXPECT_EQ(whole, std::string(200, fill) + "\r\n");
        ++lines[fill - 'a'];
    }
    EXPECT_EQ(lines[0], 40);
    EXPECT_EQ(lines[1], 40);
}

TEST(DebugOutputTest, ChannelModes) {
    DebugViewer viewer;
    ASSERT_TRUE(viewer.Running());
    TestFolder folder;
    const std::string file = folder.File("_vdebug.txt");

    // Mode 1: the file only, with every line end made CR LF.
    DebugChannelWrite("one\ntwo\rthree\r\n", 1, file);
    DebugChannelWrite("four\n", 1, file);
    EXPECT_EQ(FileText(file), "one\r\ntwo\r\nthree\r\nfour\r\n");
    EXPECT_TRUE(viewer.Pieces().empty());

    // Mode 2: both; the viewer gets the text as it was written.
    DebugChannelWrite("five\nsix", 2, file);
    EXPECT_EQ(FileText(file), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
    EXPECT_EQ(viewer.Text(), "five\nsix");
    viewer.Clear();

    // Mode 0: the viewer only; any other mode: nowhere.
    DebugChannelWrite("seven\n", 0, file);
    DebugChannelWrite("eight\n", 3, file);
    EXPECT_EQ(viewer.Text(), "seven\n");
    EXPECT_EQ(FileText(file), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");

    // A file that cannot be written is no error of the caller's.
    DebugChannelWrite("nine\n", 1, folder.File("missing\\folder\\x.txt"));
    EXPECT_EQ(GetFileAttributesA(folder.File("missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
