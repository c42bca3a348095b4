/*
 * Records http and https addresses by pointing the machine's open command for each scheme at
 * cmd.exe, which appends the address to a file kept for this process. Opened reads that file back,
 * and WaitForCount polls it until enough lines are there.
 */
#include "link_recorder.h"

#include <windows.h>

#include <sstream>

#include "foundation/system_folders_win32.h"
#include "polling.h"
#include "saved_registry_value.h"
#include "support/file_text.h"

// The process id in the name keeps parallel runs apart; a file left by an earlier run with the
// same id is deleted first, so Opened starts empty.
LinkRecorder::LinkRecorder() : file_(TempFolder(true) + "vellum_links_" + std::to_string(GetCurrentProcessId()) + ".txt") {
    DeleteFileA(file_.c_str());
    // The shell runs the scheme's open command with the address for %1. (Wine reads the
    // machine's classes only, not the user's.)
    const std::string command = "\"" + SystemFolder(true) + "cmd.exe\" /c echo %1>>\"" + file_ + "\"";
    for (const char* scheme : {"http", "https"}) {
        auto handler = std::make_unique<SavedRegistryValue>(
            std::string("Software\\Classes\\") + scheme + "\\shell\\open\\command", "", HKEY_LOCAL_MACHINE);
        handler->Set(command);
        handlers_.push_back(std::move(handler));
    }
}

LinkRecorder::~LinkRecorder() {
    // Dropping the saved values puts the old handlers back before the file goes.
    handlers_.clear();
    DeleteFileA(file_.c_str());
}

std::vector<std::string> LinkRecorder::Opened() const {
    std::vector<std::string> links;
    std::istringstream lines(FileText(file_));
    std::string line;
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) links.push_back(line);
    }
    return links;
}

bool LinkRecorder::WaitForCount(size_t count, unsigned timeoutMs) const {
    // Rereads the whole file on each poll, so it counts every address opened since the recorder
    // was made.
    return WaitUntil([&] { return Opened().size() >= count; }, timeoutMs);
}
