/*
 * Keeps an extraction's file system in a map from normalised absolute path to node, all under one
 * root, and answers the ExtractHost file calls from it. Components and Normalised clean up paths.
 * Follow walks them prefix by prefix through links, while OpenOutput looks the parent up literally
 * and refuses a link or non-file at the last name. A write target shares its FileData with every
 * name of the file, and all writes draw on one room budget, which BeginRun resets along with the
 * error text and tick counter. Of the ExtractHost calls, only PathExists asks the real file system
 * about paths outside the root.
 */
#include "memory_host.h"

#include <unistd.h>

#include <utility>
#include <vector>

namespace {

constexpr size_t kMaxNameBytes = 255;  // as ext4 and NTFS (in UTF-16 units) allow
constexpr int kMaxLinkSteps = 8;

// Drops empty and "." parts, and ".." removes the last kept part (at the top it is ignored), so
// "/a/./b/../c/" gives {"a","c"}. The loop runs until start passes the size, so a last part with
// no slash after it is kept.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// An empty list, as from "", "/" or "/..", becomes "/" rather than an empty string.
std::string Normalised(const std::string& path) {
    std::string result;
    for (const std::string& part : Components(path)) result += "/" + part;
    return result.empty() ? "/" : result;
}

}  // namespace

class MemoryWriteTarget : public WriteTarget {
public:
    // Close undoes the open mark and the count exactly once, and the destructor calls Close, so
    // OpenFiles counts only targets still alive and unclosed.
    MemoryWriteTarget(MemoryHost& host, std::shared_ptr<MemoryHost::FileData> data)
        : host_(host), data_(std::move(data)) {
        data_->Open = true;
        ++host_.openFiles_;
    }
    ~MemoryWriteTarget() override { Close(); }

    bool Write(const void* data, size_t size) override {
        // A refused write sets failed_ and returns false; from then on every Write and Close
        // reports failure. TakeRoom refuses before anything is appended, so a write past the room
        // adds none of its bytes.
        if (failed_ || closed_ || !host_.TakeRoom(size)) return !(failed_ = true);
        data_->Bytes.append(static_cast<const char*>(data), size);
        return true;
    }
    void SetPackedTime(uint32_t packed) override {
        // Zero means no time and keeps the previous one.
        if (packed != 0 && !closed_) data_->Time = packed;
    }
    void CopyTimeFrom(const std::string&) override {
        if (!closed_) data_->Time = MemoryHost::kCopiedTime;
    }
    bool Close() override {
        if (!closed_) {
            closed_ = true;
            data_->Open = false;
            --host_.openFiles_;
        }
        return !failed_;
    }

private:
    MemoryHost& host_;
    std::shared_ptr<MemoryHost::FileData> data_;
    bool failed_ = false;
    bool closed_ = false;
};

// Normalised first, because Inside and Follow compare prefixes of normalised paths against the
// root.
MemoryHost::MemoryHost(std::string root) : root_(Normalised(root)) {
    AddFolder(root_);
}

void MemoryHost::BeginRun(int64_t room) {
    room_ = room;
    used_ = 0;
    ticks_ = 0;
    lastError_.clear();
}

bool MemoryHost::Inside(const std::string& path) const {
    // Only strictly below the root: with root "/r", "/r/a" is inside, while "/r" and "/rx" are
    // not.
    return path.size() > root_.size() && path.compare(0, root_.size(), root_) == 0 && path[root_.size()] == '/';
}

void MemoryHost::AddFolder(const std::string& path) {
    nodes_[path] = Node{Node::kFolder, nullptr, ""};
}

void MemoryHost::AddFile(const std::string& path, const std::string& bytes, int64_t time) {
    auto data = std::make_shared<FileData>();
    data->Bytes = bytes;
    data->Time = time;
    nodes_[path] = Node{Node::kFile, data, ""};
}

void MemoryHost::AddLink(const std::string& path, const std::string& target) {
    nodes_[path] = Node{Node::kLink, nullptr, target};
}

void MemoryHost::AddHardLink(const std::string& path, const std::string& existing) {
    // Both names share one FileData, so writes through either show in both; at throws if existing
    // has no node.
    nodes_[path] = Node{Node::kFile, nodes_.at(existing).Data, ""};
}

void MemoryHost::AddSpecial(const std::string& path) {
    nodes_[path] = Node{Node::kSpecial, nullptr, ""};
}

std::string MemoryHost::Resolve(const std::string& linkPath, const std::string& target) const {
    if (!target.empty() && target[0] == '/') return Normalised(target);
    // A relative target is taken from the link's folder: link "/r/box/l" to "../x" gives "/r/x".
    return Normalised(linkPath.substr(0, linkPath.rfind('/')) + "/" + target);
}

// Walks the path component by component as a system would, following every link on the way.
const MemoryHost::Node* MemoryHost::Follow(std::string path) const {
    path = Normalised(path);
    // A link restarts the walk on its target plus the remaining parts, so at most seven links are
    // followed and an eighth gives null.
    for (int step = 0; step < kMaxLinkSteps; ++step) {
        std::string walked;
        const Node* node = nullptr;
        bool relinked = false;
        std::vector<std::string> parts = Components(path);
        for (size_t i = 0; i < parts.size(); ++i) {
            walked += "/" + parts[i];
            if (walked.size() < root_.size()) continue;  // the root's own parents
            auto it = nodes_.find(walked);
            if (it == nodes_.end()) return nullptr;
            node = &it->second;
            if (node->Type == Node::kLink) {
                std::string rest;
                for (size_t j = i + 1; j < parts.size(); ++j) rest += "/" + parts[j];
                path = Resolve(walked, node->LinkTarget) + rest;
                relinked = true;
                break;
            }
            // Only a folder may have parts after it.
            if (i + 1 < parts.size() && node->Type != Node::kFolder) return nullptr;
        }
        // Even if a link led elsewhere, a node is returned only for the root or a path below it.
        if (!relinked) return Inside(path) || path == root_ ? node : nullptr;
    }
    return nullptr;  // a loop of links
}

bool MemoryHost::TakeRoom(size_t bytes) {
    // room_ 0 means no limit. With room 100 and 90 used, a 20-byte request is refused and used
    // stays 90.
    if (room_ > 0 && used_ + static_cast<int64_t>(bytes) > room_) {
        lastError_ = "No space left on device";
        return false;
    }
    used_ += static_cast<int64_t>(bytes);
    return true;
}

bool MemoryHost::PathExists(const std::string& path) {
    if (!Inside(path)) return path == root_ || ::access(path.c_str(), F_OK) == 0;
    return Follow(path) != nullptr;
}

bool MemoryHost::CreateFolderTree(const std::string& folder) {
    if (auto it = nodes_.find(folder); it != nodes_.end() && it->second.Type == Node::kFolder) return true;
    const std::string path = Normalised(folder);
    if (!Inside(path)) {
        lastError_ = "Permission denied";
        // The root itself counts as present, though lastError_ is still set.
        return path == root_;
    }
    std::string walked = root_;
    for (const std::string& part : Components(path.substr(root_.size()))) {
        walked += "/" + part;
        const Node* node = Follow(walked);
        // A name with no node becomes a folder; a name that exists but is not a folder after
        // links, or a link leading nowhere, stops the walk.
        if (!node && nodes_.count(walked) == 0) {
            AddFolder(walked);
            continue;
        }
        if (!node || node->Type != Node::kFolder) {
            lastError_ = "Not a directory";
            return false;
        }
    }
    return true;
}

std::string MemoryHost::JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::unique_ptr<WriteTarget> MemoryHost::OpenOutput(const std::string& path, WriteMode mode, std::string& refusal) {
    refusal.clear();
    const size_t slash = path.rfind('/');
    if (!Inside(path) || slash == std::string::npos) {
        lastError_ = "Permission denied";
        return nullptr;
    }
    if (path.size() - slash - 1 > kMaxNameBytes) {
        lastError_ = "File name too long";
        return nullptr;
    }
    // The folder is a folder as named: the target is never reached through a link, and only
    // the last component would be a link the core must not follow.
    auto folder = nodes_.find(std::string_view(path).substr(0, slash));
    // The string_view lookup above works because NodeMap uses the transparent std::less<>.
    if (folder == nodes_.end() || folder->second.Type != Node::kFolder) {
        lastError_ = "No such file or directory";
        return nullptr;
    }
    auto it = nodes_.find(path);
    if (it != nodes_.end()) {
        if (it->second.Type == Node::kLink) {
            // Refusals of the name's kind go back in refusal and leave lastError_ as it was.
            refusal = kRefusedLink;
            return nullptr;
        }
        if (it->second.Type != Node::kFile) {
            refusal = kRefusedNotAFile;
            return nullptr;
        }
        // Appending writes into the shared data, so every hard-linked name grows too.
        if (mode == WriteMode::kAppend) return std::make_unique<MemoryWriteTarget>(*this, it->second.Data);
        nodes_.erase(it);  // kReplace: the name gets a new file; other names keep the old one
    } else if (mode == WriteMode::kAppend) {
        lastError_ = "No such file or directory";  // only an existing file is extended
        return nullptr;
    }
    auto data = std::make_shared<FileData>();
    nodes_[path] = Node{Node::kFile, data, ""};
    return std::make_unique<MemoryWriteTarget>(*this, data);
}

int64_t MemoryHost::FileSize(const std::string& path) {
    const Node* node = Inside(path) ? Follow(path) : nullptr;
    // A missing name, a path outside the root or anything but a file after links gives 0.
    return node && node->Type == Node::kFile ? static_cast<int64_t>(node->Data->Bytes.size()) : 0;
}

double MemoryHost::DiskFreeBytes(const std::string&) {
    return room_ > 0 ? static_cast<double>(room_ - used_) : 1e12;
}

std::string MemoryHost::LastErrorText() {
    return lastError_;
}

int64_t MemoryHost::Ticks() {
    // BeginRun resets the counter, so the first call of a run returns 1 and each later call
    // returns one more, whatever the real clock says.
    return ++ticks_;
}
