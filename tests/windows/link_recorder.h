// Stands in for the user's browser in a test: http and https addresses opened through the system
// shell are written, one a line, to a file instead. The shell's handlers are put back as they
// were when the recorder ends.
#pragma once
#include <memory>
#include <string>
#include <vector>

class SavedRegistryValue;

class LinkRecorder {
public:
    LinkRecorder();
    ~LinkRecorder();
    LinkRecorder(const LinkRecorder&) = delete;
    LinkRecorder& operator=(const LinkRecorder&) = delete;
    // The addresses opened so far, in order.
    std::vector<std::string> Opened() const;
    // Waits until `count` addresses were opened (the handler runs as a program of its own).
    bool WaitForCount(size_t count, unsigned timeoutMs = 10000) const;

private:
    std::string file_;
    std::vector<std::unique_ptr<SavedRegistryValue>> handlers_;
};
