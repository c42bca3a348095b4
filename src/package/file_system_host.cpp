#include "package/file_system_host.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "package/record_names.h"

namespace fs = std::filesystem;

namespace {

fs::file_time_type FileTimeOfUnix(int64_t seconds) {
    auto system = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    return std::chrono::file_clock::from_sys(system);
}

}  // namespace

int64_t PackedFileTimeToUnix(uint32_t packed) {
    FileTimeParts parts = UnpackFileTime(packed);
    std::tm calendar{};
    calendar.tm_year = parts.Year - 1900;
    calendar.tm_mon = parts.Month - 1;
    calendar.tm_mday = parts.Day;
    calendar.tm_hour = parts.Hour;
    calendar.tm_min = parts.Minute;
    calendar.tm_sec = parts.Second;
    calendar.tm_isdst = -1;
    if (calendar.tm_mon < 0 || calendar.tm_mon > 11 || calendar.tm_mday == 0 || calendar.tm_hour > 23 ||
        calendar.tm_min > 59)
        return -1;
    std::time_t seconds = std::mktime(&calendar);
    return seconds == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(seconds);
}

bool FileSystemHost::PathExists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool FileSystemHost::CreateFolderTree(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) errno = error.value();
    return fs::is_directory(folder, error);
}

std::string FileSystemHost::JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == static_cast<char>(fs::path::preferred_separator)))
        return folder + name;
    return folder + static_cast<char>(fs::path::preferred_separator) + name;
}

void FileSystemHost::SetPackedFileTime(const std::string& path, uint32_t packed) {
    int64_t seconds = PackedFileTimeToUnix(packed);
    if (seconds < 0) return;
    std::error_code error;
    fs::last_write_time(path, FileTimeOfUnix(seconds), error);
}

void FileSystemHost::CopyFileTime(const std::string& source, const std::string& path) {
    std::error_code error;
    auto time = fs::last_write_time(source, error);
    if (!error) fs::last_write_time(path, time, error);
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
    auto info = fs::space(probe.empty() ? fs::path(".") : probe, error);
    return error ? 0.0 : static_cast<double>(info.available);
}

std::string FileSystemHost::LastErrorText() {
    return std::strerror(errno);
}

int64_t FileSystemHost::Ticks() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
