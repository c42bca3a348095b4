/*
 * Builds the fuzzer's planted world twice over, once in a MemoryHost and once on disk, and checks
 * after each run that nothing outside the target's direct entries moved. MemoryWorld's constructor
 * plants the canary tree and the target, then records every other node in path order, keeping the
 * node's file data pointer and copies of its bytes and time. DiskWorld instead takes a Snapshot of
 * the box tree, the work folder listing and the listing of the folder above it. Both Replant
 * between runs, and both report the target through ReadTarget, which is compared with TargetState
 * values starting from PlantedTarget.
 */
#include "planted_world.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace planted {

namespace {

struct CanaryFile {
    const char* Path;  // in the box
    const char* Bytes;
    int64_t Time;      // seconds since 1970 (the memory host keeps it as the file's time value)
};

// The first entry is the hard link's source: PlantedTarget copies its Bytes, and kHardLinkSource
// names the same path.
const CanaryFile kCanaryFiles[] = {
    {"canary/file.txt", "The canary: extraction never writes here.\r\n", 981158400},
    {"canary/other.txt", "Another canary.\r\n", 981244800},
    {"canary/sub/deep.txt", "A canary in a sub-folder.\r\n", 981331200},
    {"out/subdir/inner.txt", "Inside a folder planted in the target.\r\n", 981417600},
};
// Parents come before children, because both AddFolder and mkdir here make one level at a time.
const char* const kFolders[] = {"canary", "canary/sub", "out", "out/subdir"};
constexpr int64_t kFolderTime = 981504000;

struct PlantedLink {
    const char* Name;
    const char* Target;
};
// Each Replant indexes kept[0..2] by this order. Targets are relative to the out folder, so
// "../canary" resolves to box/canary.
const PlantedLink kLinks[] = {
    {kLinkToFile, "../canary/file.txt"},
    {kDanglingLink, "../canary/sub/new.txt"},
    {kLinkToFolder, "../canary"},
};
constexpr char kHardLinkSource[] = "canary/file.txt";

// Aborts rather than returning, so a run never starts in a half-made world.
[[noreturn]] void SetUpFailed(const std::string& what) {
    std::fprintf(stderr, "package_fuzzer: cannot set up %s\n", what.c_str());
    std::abort();
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    // O_NOFOLLOW keeps a link from being read through, and O_NONBLOCK keeps the open of a FIFO
    // from waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "<unreadable>";
    char buffer[65536];
    // A read error ends the loop and keeps whatever bytes were read so far.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return bytes;
}

// The names are sorted so that the result does not depend on readdir order. A folder that cannot
// be opened gives the empty text.
std::string Listing(const std::string& folder, bool (*skip)(const std::string&)) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != ".." && !(skip && skip(name))) names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

bool IsVolumeFile(const std::string& name) {
    // Exactly 13 characters ending in 1 to 9: "setup.exe.003" matches, while "setup.exe.010" and
    // "setup.exe.0010" do not.
    return name.size() == 13 && name.rfind("setup.exe.00", 0) == 0 && name[12] >= '1' && name[12] <= '9';
}

void SetTime(const std::string& path, int64_t seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    // Sets both access and modification time on the path itself, not on a link's target.
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) SetUpFailed(path);
}

}  // namespace

const TargetState& PlantedTarget() {
    // Built once on first use, with the same six names that Replant keeps. The hard link carries
    // the canary's bytes and counts as sharing data with a file outside the target.
    static const TargetState target = [] {
        TargetState planted;
        for (const PlantedLink& link : kLinks) planted[link.Name] = TargetEntry{TargetEntry::kLink, "", link.Target, false};
        planted[kHardLink] = TargetEntry{TargetEntry::kFile, kCanaryFiles[0].Bytes, "", true};
        planted[kPipe] = TargetEntry{TargetEntry::kSpecial, "", "", false};
        planted[kFolder] = TargetEntry{TargetEntry::kFolder, "", "", false};
        return planted;
    }();
    return target;
}

MemoryWorld::MemoryWorld(MemoryHost& host, std::string box)
    : host_(host), box_(std::move(box)), targetPrefix_(box_ + "/out/") {
    host_.AddFolder(box_);
    for (const char* folder : kFolders) host_.AddFolder(box_ + "/" + folder);
    for (const CanaryFile& file : kCanaryFiles) host_.AddFile(box_ + "/" + file.Path, file.Bytes, file.Time);
    // Replant runs before the outside nodes are recorded, so that the hard link and the target are
    // already in place.
    Replant();
    // Nodes() is walked in path order, which leaves outside_ sorted, and OutsideChanges relies on
    // that sort.
    for (const auto& [path, node] : host_.Nodes()) {
        if (IsTargetEntry(path)) continue;
        // Data is kept as a pointer so that later checks can tell a replaced file from one that
        // was edited in place.
        Planted planted{path, node.Type, node.LinkTarget, "", 0, node.Data.get()};
        if (node.Data) {
            planted.Bytes = node.Data->Bytes;
            planted.Time = node.Data->Time;
        }
        outside_.push_back(std::move(planted));
    }
}

bool MemoryWorld::IsTargetEntry(const std::string& path) const {
    // With the prefix "B/out/", "B/out/pipe" matches, while "B/out/subdir/inner.txt" (a slash
    // after the prefix) and "B/out" (too short) do not. The planted folder's contents therefore
    // count as outside.
    return path.size() > targetPrefix_.size() && path.compare(0, targetPrefix_.size(), targetPrefix_) == 0 &&
           path.find('/', targetPrefix_.size()) == std::string::npos;
}

bool MemoryWorld::IsCanaryData(const MemoryHost::FileData* data) const {
    // A linear scan. A target file whose data pointer equals a recorded outside node's pointer
    // reaches that outside file by a second name.
    for (const Planted& planted : outside_)
        if (planted.Data && planted.Data == data) return true;
    return false;
}

template <class Visit>
void MemoryWorld::ForTargetEntries(Visit&& visit) const {
    const MemoryHost::NodeMap& nodes = host_.Nodes();
    // lower_bound on the prefix lands on the first path that starts with it, and the loop stops at
    // the first path that does not. Deeper paths such as "out/subdir/inner.txt" lie in between and
    // are skipped, not treated as the end.
    for (auto it = nodes.lower_bound(targetPrefix_); it != nodes.end() && it->first.compare(0, targetPrefix_.size(), targetPrefix_) == 0; ++it)
        if (it->first.find('/', targetPrefix_.size()) == std::string::npos)
            visit(std::string_view(it->first).substr(targetPrefix_.size()), it->second);
}

namespace {

TargetEntry::Kind KindOf(MemoryHost::Node::Kind kind) {
    switch (kind) {
    case MemoryHost::Node::kFolder: return TargetEntry::kFolder;
    case MemoryHost::Node::kLink: return TargetEntry::kLink;
    case MemoryHost::Node::kSpecial: return TargetEntry::kSpecial;
    // A file falls through to the final return, so every kind maps to some kind.
    case MemoryHost::Node::kFile: break;
    }
    return TargetEntry::kFile;
}

}  // namespace

bool MemoryWorld::TargetIs(const TargetState& expected) const {
    // Walks expected in step with the host's entries, which come in name order. A missing or extra
    // name makes the result false, and later visits then return at once.
    auto want = expected.begin();
    bool same = true;
    ForTargetEntries([&](std::string_view name, const MemoryHost::Node& node) {
        if (!same) return;
        if (want == expected.end() || want->first != name) {
            same = false;
            return;
        }
        const TargetEntry& entry = want->second;
        // Bytes and sharing are compared only for nodes with file data; for any other node only
        // the kind and the link target are compared.
        same = entry.Type == KindOf(node.Type) && entry.LinkTarget == node.LinkTarget &&
               (!node.Data || (entry.Bytes == node.Data->Bytes && entry.SharedOutside == IsCanaryData(node.Data.get())));
        ++want;
    });
    // If expected still has entries after the last actual one, those entries are missing from the
    // target.
    return same && want == expected.end();
}

TargetState MemoryWorld::ReadTarget() const {
    TargetState target;
    ForTargetEntries([&](std::string_view name, const MemoryHost::Node& node) {
        TargetEntry& entry = target[std::string(name)];
        entry.Type = KindOf(node.Type);
        entry.LinkTarget = node.LinkTarget;
        if (node.Data) {
            entry.Bytes = node.Data->Bytes;
            entry.SharedOutside = IsCanaryData(node.Data.get());
        }
    });
    return target;
}

std::string MemoryWorld::OutsideChanges() const {
    auto was = outside_.begin();
    for (const auto& [path, node] : host_.Nodes()) {
        if (IsTargetEntry(path)) continue;
        // A merge of two sorted sequences. With recorded "a","c" and current "a","b","c", at "b"
        // the recorded "c" sorts after "b", so the result is "new: b". Had "a" been removed, the
        // current "c" would meet the recorded "a", and the result would be "gone: a".
        if (was == outside_.end() || was->Path != path)
            return (was != outside_.end() && was->Path < path ? "gone: " + was->Path : "new: " + path);
        // A file replaced by a fresh node with equal bytes still fails here, because the data
        // pointer differs.
        if (node.Type != was->Type || node.LinkTarget != was->LinkTarget || node.Data.get() != was->Data)
            return "changed kind, link or file: " + path;
        if (node.Data && (node.Data->Bytes != was->Bytes || node.Data->Time != was->Time))
            return "changed contents or time: " + path;
        if (node.Data && node.Data->Open) return "left open: " + path;
        ++was;
    }
    // Recorded nodes left over after the walk have disappeared from the host.
    return was == outside_.end() ? "" : "gone: " + was->Path;
}

void MemoryWorld::Replant() {
    // The hard link is intact only if it shares this exact data with the canary file.
    const MemoryHost::FileData* canary = host_.Nodes().at(box_ + "/" + kHardLinkSource).Data.get();
    std::vector<std::string> stale;
    bool kept[6] = {};  // the three links, the hard link, the FIFO, the folder
    ForTargetEntries([&](std::string_view name, const MemoryHost::Node& node) {
        bool intact = false;
        // A link name counts as intact only if it is still a link with its planted target. Any
        // name that is not planted stays not intact and is removed.
        for (int i = 0; i < 3; ++i)
            if (name == kLinks[i].Name) intact = kept[i] = node.Type == MemoryHost::Node::kLink && node.LinkTarget == kLinks[i].Target;
        if (name == kHardLink) intact = kept[3] = node.Data.get() == canary;
        if (name == kPipe) intact = kept[4] = node.Type == MemoryHost::Node::kSpecial;
        if (name == kFolder) intact = kept[5] = node.Type == MemoryHost::Node::kFolder;
        if (!intact) stale.emplace_back(name);
    });
    // Removal comes before re-adding, so a node of the wrong kind under a planted name is replaced
    // rather than kept.
    for (const std::string& name : stale) host_.Remove(targetPrefix_ + name);
    for (int i = 0; i < 3; ++i)
        if (!kept[i]) host_.AddLink(targetPrefix_ + kLinks[i].Name, kLinks[i].Target);
    if (!kept[3]) host_.AddHardLink(targetPrefix_ + kHardLink, box_ + "/" + kHardLinkSource);
    if (!kept[4]) host_.AddSpecial(targetPrefix_ + kPipe);
    if (!kept[5]) host_.AddFolder(targetPrefix_ + kFolder);
}

DiskWorld::DiskWorld(const std::string& work) : work_(work) {
    std::error_code error;
    // The error is ignored here; if the old box could not be removed, the mkdir below fails and
    // aborts.
    std::filesystem::remove_all(Box(), error);
    if (::mkdir(Box().c_str(), 0755) != 0) SetUpFailed(Box());
    for (const char* folder : kFolders)
        if (::mkdir((Box() + "/" + folder).c_str(), 0755) != 0) SetUpFailed(folder);
    for (const CanaryFile& file : kCanaryFiles) {
        const std::string path = Box() + "/" + file.Path;
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fputs(file.Bytes, out) < 0 || std::fclose(out) != 0) SetUpFailed(path);
        SetTime(path, file.Time);
    }
    // Folder times are set after all files are written, because creating a file inside a folder
    // changes that folder's time. out is not timed, because TakeTree never records it.
    for (const char* folder : {"canary/sub", "canary", "out/subdir"}) SetTime(Box() + "/" + folder, kFolderTime);
    struct stat canary;
    // The source's device and inode are what identify the hard link later, both for Replant and
    // for SharedOutside.
    if (::stat((Box() + "/" + kHardLinkSource).c_str(), &canary) != 0) SetUpFailed(kHardLinkSource);
    canaryDevice_ = canary.st_dev;
    canaryInode_ = canary.st_ino;
    // Replant runs before the first Take, so the starting snapshot already includes the planted
    // folder.
    Replant();
    start_ = Take();
    parentListing_ = Listing(std::filesystem::path(work_).parent_path().string(), nullptr);
}

void DiskWorld::Replant() {
    const std::string target = Target();
    bool kept[4] = {};  // the three links, then the hard link
    if (DIR* dir = ::opendir(target.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The folder and the pipe are never removed here. The folder's contents are checked by
            // OutsideChanges instead.
            if (name == "." || name == ".." || name == kFolder || name == kPipe) continue;
            const std::string path = target + "/" + name;
            struct stat found;
            if (::lstat(path.c_str(), &found) != 0) continue;
            bool intact = false;
            for (int i = 0; i < 3; ++i) {
                if (name != kLinks[i].Name || !S_ISLNK(found.st_mode)) continue;
                char link[256];
                ssize_t length = ::readlink(path.c_str(), link, sizeof link);
                // A target longer than the buffer is cut short, and it then differs from the short
                // planted target, so it is not kept.
                intact = kept[i] = length > 0 && std::string(link, static_cast<size_t>(length)) == kLinks[i].Target;
            }
            if (name == kHardLink)
                intact = kept[3] = S_ISREG(found.st_mode) && found.st_ino == canaryInode_ && found.st_dev == canaryDevice_;
            if (intact) continue;
            std::error_code error;
            // remove_all returns the count of entries removed, so 0 means the folder could not be
            // removed. Every other kind of entry is unlinked.
            if (S_ISDIR(found.st_mode) ? std::filesystem::remove_all(path, error) == 0 : ::unlink(path.c_str()) != 0)
                SetUpFailed("a clean target: " + path);
        }
        ::closedir(dir);
    }
    for (int i = 0; i < 3; ++i)
        if (!kept[i] && ::symlink(kLinks[i].Target, (target + "/" + kLinks[i].Name).c_str()) != 0)
            SetUpFailed(kLinks[i].Name);
    if (!kept[3] && ::link((Box() + "/" + kHardLinkSource).c_str(), (target + "/" + kHardLink).c_str()) != 0)
        SetUpFailed(kHardLink);
    struct stat pipe;
    // The FIFO is made only when nothing at all exists under its name.
    if (::lstat((target + "/" + kPipe).c_str(), &pipe) != 0 && ::mkfifo((target + "/" + kPipe).c_str(), 0644) != 0)
        SetUpFailed(kPipe);
}

TargetState DiskWorld::ReadTarget() const {
    TargetState target;
    DIR* dir = ::opendir(Target().c_str());
    // A missing target reads as empty.
    if (!dir) return target;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = Target() + "/" + name;
        struct stat found;
        if (::lstat(path.c_str(), &found) != 0) continue;
        TargetEntry& seen = target[name];
        if (S_ISLNK(found.st_mode)) {
            seen.Type = TargetEntry::kLink;
            char link[4096];
            ssize_t length = ::readlink(path.c_str(), link, sizeof link);
            // A failed readlink leaves the link target empty.
            seen.LinkTarget.assign(link, length > 0 ? static_cast<size_t>(length) : 0);
        } else if (S_ISREG(found.st_mode)) {
            seen.Type = TargetEntry::kFile;
            seen.Bytes = ReadAll(path);
            seen.SharedOutside = found.st_ino == canaryInode_ && found.st_dev == canaryDevice_;
        } else {
            seen.Type = S_ISDIR(found.st_mode) ? TargetEntry::kFolder : TargetEntry::kSpecial;
        }
    }
    ::closedir(dir);
    return target;
}

void DiskWorld::TakeTree(const std::string& relative, Snapshot& into) const {
    const std::string path = work_ + "/" + relative;
    struct stat found;
    // The entry is made before lstat, so a path that vanished keeps Type '?' and then differs from
    // its start record.
    Seen& seen = into[relative];
    if (::lstat(path.c_str(), &found) != 0) return;
    seen.Size = found.st_size;
    seen.ModifiedNs = static_cast<int64_t>(found.st_mtim.tv_sec) * 1000000000 + found.st_mtim.tv_nsec;
    if (S_ISREG(found.st_mode)) {
        seen.Type = 'f';
        seen.Bytes = ReadAll(path);
    } else if (S_ISLNK(found.st_mode)) {
        seen.Type = 'l';
        char link[4096];
        ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        seen.Bytes.assign(link, length > 0 ? static_cast<size_t>(length) : 0);
    } else if (S_ISDIR(found.st_mode)) {
        seen.Type = 'd';
        // A folder's Bytes is its sorted listing, so any added or removed name counts as a change.
        seen.Bytes = Listing(path, nullptr);
        if (DIR* dir = ::opendir(path.c_str())) {
            std::vector<std::string> children;
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") children.push_back(relative + "/" + name);
            }
            ::closedir(dir);
            for (const std::string& child : children) {
                // box/out is left out because its direct entries belong to the oracle's
                // comparison.
                if (child != "box/out") TakeTree(child, into);  // the target is compared with the oracle ...
            }
        }
    } else {
        seen.Type = 's';
    }
}

DiskWorld::Snapshot DiskWorld::Take() const {
    Snapshot snapshot;
    TakeTree("box", snapshot);
    TakeTree("box/out/" + std::string(kFolder), snapshot);  // ... but for its planted folder
    // The key "#work" cannot collide with the relative paths, which all begin with "box". The
    // volume files are left out because they lie in the work folder.
    snapshot["#work"].Bytes = Listing(work_, [](const std::string& name) { return IsVolumeFile(name); });
    return snapshot;
}

std::string DiskWorld::OutsideChanges() const {
    // Returns the first difference in key order: a new path, then a changed one, then a gone one,
    // and lastly a change in the parent folder's listing.
    const Snapshot now = Take();
    for (const auto& [path, seen] : now) {
        auto was = start_.find(path);
        if (was == start_.end()) return "new: " + path;
        if (!(was->second == seen)) return "changed: " + path;
    }
    for (const auto& [path, seen] : start_)
        if (now.count(path) == 0) return "gone: " + path;
    if (Listing(std::filesystem::path(work_).parent_path().string(), nullptr) != parentListing_)
        return "the folder above the work folder has new or missing entries";
    return "";
}

}  // namespace planted
