// A web server's HTML page where a file was expected (an error page sent in its place), and the
// message that tells the user.
#pragma once
#include <string>

// True when the file (when named and present; else the data) starts, within its first 1000
// bytes, like an HTML page: a title holding "404", or <HTML>, <HEAD>, <TITLE> and </TITLE> in
// that order.
bool IsHtmlErrorPage(const std::string& fileName, const std::string& data);

// The fallback text when a fetched file's download identity token is not the expected one.
inline constexpr char kBadTokenText[] = "Bad Secret Token!";

// For such a page, sets message to the 404 explanation naming the URL (with the IIS MIME-type
// hint when serverHint is set and the data mentions IIS); otherwise to the fallback text when
// one is given, else leaves it.
void ExplainHtmlErrorPage(const std::string& fileName, const std::string& data, const std::string& url,
                          const std::string& fallback, bool serverHint, std::string& message);
