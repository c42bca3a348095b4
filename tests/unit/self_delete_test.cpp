/*
 * Checks the batch text that removes a program after it exits. A loop deletes the executable until
 * it no longer exists, then the batch optionally removes the program's folder and finally deletes
 * itself. Every line ends in CR LF. The last argument is the quote put around each path, empty
 * where short names hold no blanks.
 */
#include "foundation/self_delete.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kExe = "C:\\Program Files\\Brindle Apps\\X_setup.exe";
const std::string kFolder = "C:\\Program Files\\Brindle Apps";
const std::string kBatch = "C:\\Documents and Settings\\joe\\Local Settings\\Temp\\_DEL_ME_.BAT";

TEST(SelfDeleteBatchTest, QuotedPathsWithoutFolderRemoval) {
    // Without folder removal there is no RD line, so the batch has four lines.
    EXPECT_EQ(SelfDeleteBatchText(kExe, kFolder, kBatch, false, "\""),
              ":START\r\n"
              "DEL \"C:\\Program Files\\Brindle Apps\\X_setup.exe\"\r\n"
              "IF exist \"C:\\Program Files\\Brindle Apps\\X_setup.exe\" GOTO START\r\n"
              "DEL \"C:\\Documents and Settings\\joe\\Local Settings\\Temp\\_DEL_ME_.BAT\"\r\n");
}

TEST(SelfDeleteBatchTest, QuotedPathsWithFolderRemoval) {
    const std::string text = SelfDeleteBatchText(kExe, kFolder, kBatch, true, "\"");
    EXPECT_EQ(text,
              ":START\r\n"
              "DEL \"C:\\Program Files\\Brindle Apps\\X_setup.exe\"\r\n"
              "IF exist \"C:\\Program Files\\Brindle Apps\\X_setup.exe\" GOTO START\r\n"
              "RD \"C:\\Program Files\\Brindle Apps\"\r\n"
              "DEL \"C:\\Documents and Settings\\joe\\Local Settings\\Temp\\_DEL_ME_.BAT\"\r\n");
    // The folder can go only once the executable is gone, and the batch deletes itself last.
    const size_t rd = text.find("RD ");
    EXPECT_LT(text.find("IF exist "), rd);
    EXPECT_LT(rd, text.rfind("DEL "));
}

TEST(SelfDeleteBatchTest, ShortNamesGoUnquoted) {
    // With an empty quote string the paths are written bare, which the short 8.3-style names allow
    // since they hold no blanks.
    EXPECT_EQ(SelfDeleteBatchText("C:\\PROGRA~1\\BRINDL~1\\X_SETUP.EXE", "C:\\PROGRA~1\\BRINDL~1",
                                  "C:\\DOCUME~1\\joe\\LOCALS~1\\Temp\\_DEL_ME_.BAT", true, ""),
              ":START\r\n"
              "DEL C:\\PROGRA~1\\BRINDL~1\\X_SETUP.EXE\r\n"
              "IF exist C:\\PROGRA~1\\BRINDL~1\\X_SETUP.EXE GOTO START\r\n"
              "RD C:\\PROGRA~1\\BRINDL~1\r\n"
              "DEL C:\\DOCUME~1\\joe\\LOCALS~1\\Temp\\_DEL_ME_.BAT\r\n");
}

TEST(SelfDeleteBatchTest, EveryLineEndsInCrLf) {
    // Both layouts are checked: each LF must follow a CR and each CR must precede an LF, so no
    // bare line end can pass.
    for (bool removeFolder : {false, true}) {
        const std::string text = SelfDeleteBatchText(kExe, kFolder, kBatch, removeFolder, "\"");
        SCOPED_TRACE(text);
        size_t lines = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_GT(i, 0u);
                EXPECT_EQ(text[i - 1], '\r');
                ++lines;
            } else if (text[i] == '\r') {
                ASSERT_LT(i + 1, text.size());
                EXPECT_EQ(text[i + 1], '\n');
            }
        }
        // Four lines without folder removal and five with it, the text ending in a line break.
        EXPECT_EQ(lines, removeFolder ? 5u : 4u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

}  // namespace
