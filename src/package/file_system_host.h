// The file-system half of an extraction host on the standard library, for the builder tool
// and the tests: folders, files written without following links, sizes, free space and error
// texts.
#pragma once
#include "package/extract_package.h"

class FileSystemHost : public ExtractHost {
public:
    bool PathExists(const std::string& path) override;
    bool CreateFolderTree(const std::string& folder) override;
    std::string JoinPath(const std::string& folder, const std::string& name) override;
    std::unique_ptr<WriteTarget> OpenOutput(const std::string& path, WriteMode mode, std::string& refusal) override;
    int64_t FileSize(const std::string& path) override;
    double DiskFreeBytes(const std::string& path) override;
    std::string LastErrorText() override;
    int64_t Ticks() override;
};
