// The file-system half of an extraction host on the standard library, for the builder tool
// and the tests: folders, sizes, file times, free space and error texts.
#pragma once
#include "package/extract_package.h"

class FileSystemHost : public ExtractHost {
public:
    bool PathExists(const std::string& path) override;
    bool CreateFolderTree(const std::string& folder) override;
    std::string JoinPath(const std::string& folder, const std::string& name) override;
    void SetPackedFileTime(const std::string& path, uint32_t packed) override;
    void CopyFileTime(const std::string& source, const std::string& path) override;
    int64_t FileSize(const std::string& path) override;
    double DiskFreeBytes(const std::string& path) override;
    std::string LastErrorText() override;
    int64_t Ticks() override;
};

// Local calendar time of a packed file time as seconds since 1970; -1 when it is not a date.
int64_t PackedFileTimeToUnix(uint32_t packed);
