// The download tests' web servers, started by the test run (tests/http/servers.sh): nginx
// serving a folder the tests write into, and the fault server. Their ports are read from the
// file the start wrote.
#pragma once
#include <cstddef>
#include <string>

struct HttpServers {
    int Web = 0;     // nginx
    int Fault = 0;   // tests/http/fault_server.py
    int Closed = 0;  // nothing listens there
    // The servers' folder (their logs), and nginx's document folder with a trailing backslash,
    // as Windows paths.
    std::string Folder;
    std::string WebRoot;

    std::string WebUrl(const std::string& path) const;
    std::string FaultUrl(const std::string& path) const;
    std::string ClosedUrl(const std::string& path) const;
};

// The servers of this run; an empty Web port (and a failure added to the running test) when
// they were not started.
HttpServers TestServers();

// The bytes the fault server sends: byte i is i % 251.
std::string FaultPattern(size_t count);
