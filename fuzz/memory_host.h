// The file-system half of an extraction host kept in memory, so that the fuzzer can run an
// extraction without creating, writing and removing real files each time. Folders, files,
// links and special files live in a map by path under one root; OpenOutput keeps the rules
// of OpenNoFollow (a link or anything but a plain file is refused, kReplace makes a new file and
// so cuts a hard link, kAppend extends an existing file and makes none). Paths outside the root
// (the package volumes, which the core reads with InputFile) are answered by the real file
// system.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "package/extract_package.h"

class MemoryHost : public ExtractHost {
public:
    // What the names of a file share: hard links are two nodes with one FileData.
    struct FileData {
        std::string Bytes;
        int64_t Time = 0;  // last packed time set (0: none), or kCopiedTime
        bool Open = false;
    };
    static constexpr int64_t kCopiedTime = -1;

    struct Node {
        enum Kind { kFolder, kFile, kLink, kSpecial } Type = kFolder;
        std::shared_ptr<FileData> Data;  // kFile
        std::string LinkTarget;          // kLink: as stored, relative to the link's folder or absolute
    };
    using NodeMap = std::map<std::string, Node, std::less<>>;

    // `root`: an absolute path that does not exist on disk; every node lies under it.
    explicit MemoryHost(std::string root);

    void AddFolder(const std::string& path);
    void AddFile(const std::string& path, const std::string& bytes, int64_t time);
    void AddLink(const std::string& path, const std::string& target);
    void AddHardLink(const std::string& path, const std::string& existing);
    void AddSpecial(const std::string& path);
    void Remove(const std::string& path) { nodes_.erase(path); }
    // Starts a run: `room` is the total that writes may add (0: no limit); a write past it fails
    // and adds nothing.
    void BeginRun(int64_t room);

    const NodeMap& Nodes() const { return nodes_; }
    const std::string& Root() const { return root_; }
    // Files opened for writing that were never closed.
    int OpenFiles() const { return openFiles_; }

    bool PathExists(const std::string& path) override;
    bool CreateFolderTree(const std::string& folder) override;
    std::string JoinPath(const std::string& folder, const std::string& name) override;
    std::unique_ptr<WriteTarget> OpenOutput(const std::string& path, WriteMode mode, std::string& refusal) override;
    int64_t FileSize(const std::string& path) override;
    double DiskFreeBytes(const std::string& path) override;
    std::string LastErrorText() override;
    int64_t Ticks() override;

private:
    friend class MemoryWriteTarget;
    bool Inside(const std::string& path) const;
    // The path a link at `linkPath` points to, made absolute and without "." and "..".
    std::string Resolve(const std::string& linkPath, const std::string& target) const;
    // The node `path` names after following links (at most a few), or null.
    const Node* Follow(std::string path) const;
    bool TakeRoom(size_t bytes);

    std::string root_;
    NodeMap nodes_;
    std::string lastError_;
    int64_t room_ = 0;
    int64_t used_ = 0;
    int64_t ticks_ = 0;
    int openFiles_ = 0;
};
