/*
 * Implements the file-system members of the extraction host with std::filesystem; each call passes
 * an error_code, so failures come back as false, 0 or 0.0 rather than as exceptions.
 */
#include "package/file_system_host.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

bool FileSystemHost::PathExists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool FileSystemHost::CreateFolderTree(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Copies the failure into errno so that LastErrorText, which reads errno, can describe it; the
    // verdict comes from whether the folder exists afterwards, so a folder that was already there
    // counts as success.
    if (error) errno = error.value();
    return fs::is_directory(folder, error);
}

std::string FileSystemHost::JoinPath(const std::string& folder, const std::string& name) {
    // A folder already ending in '/' or the platform separator gets no second one: "out/" and
    // "a.txt" give "out/a.txt".
    if (!folder.empty() && (folder.back() == '/' || folder.back() == static_cast<char>(fs::path::preferred_separator)))
        return folder + name;
    return folder + static_cast<char>(fs::path::preferred_separator) + name;
}

std::unique_ptr<WriteTarget> FileSystemHost::OpenOutput(const std::string& path, WriteMode mode,
                                                       std::string& refusal) {
    return OpenNoFollow(path, mode, refusal);
}

int64_t FileSystemHost::FileSize(const std::string& path) {
    std::error_code error;
    auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

double FileSystemHost::DiskFreeBytes(const std::string& path) {
    std::error_code error;
    fs::path probe(path);
    while (!probe.empty() && !fs::exists(probe, error)) probe = probe.parent_path();
    // space() needs an existing path, so the probe climbs to the nearest existing parent: a target
    // folder not yet made is measured on the folder above it, and a relative path that runs out is
    // measured at ".".
    auto info = fs::space(probe.empty() ? fs::path(".") : probe, error);
    return error ? 0.0 : static_cast<double>(info.available);
}

std::string FileSystemHost::LastErrorText() {
    return std::strerror(errno);
}

int64_t FileSystemHost::Ticks() {
    using namespace std::chrono;
    // The steady clock never jumps with changes to the wall clock, so differences of two calls
    // measure elapsed time.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
