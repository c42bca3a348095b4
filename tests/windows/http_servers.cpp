/*
 * Reads the ports of the test web servers from servers.txt in their folder, turned into a Windows
 * path, and builds loopback URLs on those ports. A missing web or fault port adds a gtest failure
 * to the running test, but the servers are still returned with that port left at 0. FaultPattern
 * builds the byte sequence the tests compare the fault server's replies against.
 */
#include "http_servers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/file_text.h"

namespace {

std::string Url(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
}

std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

std::string HttpServers::WebUrl(const std::string& path) const {
    return Url(Web, path);
}

std::string HttpServers::FaultUrl(const std::string& path) const {
    return Url(Fault, path);
}

std::string HttpServers::ClosedUrl(const std::string& path) const {
    return Url(Closed, path);
}

HttpServers TestServers() {
    HttpServers servers;
    const std::string folder = WindowsPath(HTTP_SERVERS_DIR);
    std::istringstream lines(FileText(folder + "\\servers.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        // atoi reads the digits after '=' and stops at the first non-digit, so a trailing carriage
        // return does no harm: "web=8080" sets Web to 8080, and text with no number gives 0.
        const int port = std::atoi(line.c_str() + equals + 1);
        if (name == "web") servers.Web = port;
        if (name == "fault") servers.Fault = port;
        if (name == "closed") servers.Closed = port;
    }
    servers.Folder = folder;
    servers.WebRoot = folder + "\\www\\";
    if (servers.Web == 0 || servers.Fault == 0)
        ADD_FAILURE() << "the test web servers are not running: start them with tests/http/servers.sh start "
                      << HTTP_SERVERS_DIR << " (ctest does so before the Windows tests)";
    return servers;
}

std::string FaultPattern(size_t count) {
    std::string bytes(count, '\0');
    // Byte 250 is 250 and byte 251 wraps back to 0.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}
