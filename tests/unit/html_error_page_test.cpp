/*
 * Tests IsHtmlErrorPage and ExplainHtmlErrorPage. IsHtmlErrorPage judges from the first 1000 bytes
 * whether a download is an HTML page rather than the expected file. It reads the named file when
 * that file exists and the given data otherwise. ExplainHtmlErrorPage replaces the message for
 * such a page, or uses the fallback when there is no page.
 */
#include "transfer/html_error_page.h"

#include <gtest/gtest.h>

#include <string>

#include "support/file_text.h"
#include "support/scratch_folder.h"

TEST(HtmlErrorPage, RecognisedPagesAndOthers) {
    const struct {
        const char* data;
        bool page;
    } cases[] = {
        {"<html><head><title>404 Not Found</title></head><body>...</body></html>", true},
        {"<TITLE>Error 404</TITLE>", true},
        {"<html>\r\n<head>\r\n<title>Welcome</title></head></html>", true},
        {"<!DOCTYPE html><HTML><HEAD><META charset=x><TITLE>Login</TITLE>", true},
        // The order matters, and the first occurrence of each.
        {"<title>Not found</title> 404", false},
        {"404 <title>Error 404</title>", false},
        {"<html><title>x</title><head>", false},
        {"<html><head><title>unterminated", false},
        {"MZ\x90\x00 plain binary", false},
        {"", false},
    };
    // An empty path leaves the decision to the data.
    for (const auto& c : cases) EXPECT_EQ(IsHtmlErrorPage("", c.data), c.page) << c.data;

    // Only the first 1000 bytes count.
    const std::string late = std::string(990, ' ') + "<title>404</title>";
    // The title starts at byte 990 and its closing tag ends at 1008, past the 1000 bytes read;
    // with 970 spaces it ends at 988.
    EXPECT_FALSE(IsHtmlErrorPage("", late));
    EXPECT_TRUE(IsHtmlErrorPage("", std::string(970, ' ') + "<title>404</title>"));
}

TEST(HtmlErrorPage, AFileThatExistsIsReadInsteadOfTheData) {
    ScratchFolder folder;
    const std::string page = folder.Write("page.exe", "<html><head><title>404</title></head></html>");
    // The title starts after 2002 bytes, beyond the part that is read, so this file is no page
    // even though its data alone would count as one.
    const std::string binary = folder.Write("setup.exe", "MZ" + std::string(2000, 'x') + "<title>404</title>");
    EXPECT_TRUE(IsHtmlErrorPage(page, "MZ not a page"));
    EXPECT_FALSE(IsHtmlErrorPage(binary, "<title>404</title>"));
    // A named file that is not there leaves the data to decide.
    EXPECT_TRUE(IsHtmlErrorPage(folder.File("missing.exe"), "<title>404</title>"));
}

TEST(HtmlErrorPage, TheMessageExplainsThePageOrTakesTheFallback) {
    const std::string explained =
        "<B>404 File Not Found...</B><P><P>URL:  http://example.com/a.exe.<P><P>Please make sure the file is "
        "available and access is allowed to this file.";
    const std::string hint = "<P><P>If you are using an IIS webserver you must define appropriate MIME-Types.";
    const std::string iisPage = "<html><head><title>404 - File or directory not found.</title></head> Microsoft-IIS/10";

    const struct {
        std::string data;
        std::string fallback;
        bool serverHint;
        std::string expected;
    } cases[] = {
        {iisPage, "Bad Secret Token!", false, explained},
        {iisPage, "", true, explained + hint},
        {"<title>404</title> nginx", "", true, explained},
        {"MZ binary", "Bad Secret Token!", true, "Bad Secret Token!"},
        {"MZ binary", "", true, "left alone"},
    };
    for (const auto& c : cases) {
        std::string message = "left alone";
        // The message starts as "left alone", so the last case shows that it is untouched when
        // there is no page and no fallback. A recognised page ignores the fallback. The IIS hint
        // is added only when serverHint is set and the page is the IIS one.
        ExplainHtmlErrorPage("", c.data, "http://example.com/a.exe", c.fallback, c.serverHint, message);
        EXPECT_EQ(message, c.expected) << c.data;
    }
}
