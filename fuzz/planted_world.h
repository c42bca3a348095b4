// What the fuzzer keeps beside and inside the extraction folder, so that a write that leaves the
// folder (by a name, through a link, or through a second name of a file elsewhere) changes
// something it checks. The box folder holds:
//
//   canary/            file.txt, other.txt and sub/deep.txt: known contents and times
//   out/               the target, planted with
//     link.txt         symbolic link to ../canary/file.txt
//     dangling.txt     symbolic link to ../canary/sub/new.txt, which does not exist
//     canary_dir       symbolic link to ../canary
//     hard.txt         a second name (hard link) of canary/file.txt
//     pipe             a FIFO
//     subdir/          a plain folder holding inner.txt
//
// The same world lives in a MemoryHost for most runs and on disk for the real-folder runs. The
// planted names are in the seeds and the dictionary, so mutations hit them.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "extraction_oracle.h"
#include "memory_host.h"

namespace planted {

constexpr char kLinkToFile[] = "link.txt";
constexpr char kDanglingLink[] = "dangling.txt";
constexpr char kLinkToFolder[] = "canary_dir";
constexpr char kHardLink[] = "hard.txt";
constexpr char kPipe[] = "pipe";
constexpr char kFolder[] = "subdir";

// The target folder as planted, the oracle's starting point.
const TargetState& PlantedTarget();

// The world in a MemoryHost that lives for many runs, with its box folder at `box`.
class MemoryWorld {
public:
    MemoryWorld(MemoryHost& host, std::string box);
    std::string Target() const { return box_ + "/out"; }
    // Whether the target's direct entries are `expected` (no copy of the files is made).
    bool TargetIs(const TargetState& expected) const;
    // The target's direct entries, for messages.
    TargetState ReadTarget() const;
    // The first difference from the planted world outside the target's direct entries
    // (contents, times, links, anything new or gone); empty when there is none.
    std::string OutsideChanges() const;
    // Empties the target of everything but intact planted entries and plants what is missing;
    // everything else must be as planted (OutsideChanges empty).
    void Replant();

private:
    // Calls `visit(name, node)` for each direct entry of the target, in name order.
    template <class Visit>
    void ForTargetEntries(Visit&& visit) const;
    bool IsTargetEntry(const std::string& path) const;
    bool IsCanaryData(const MemoryHost::FileData* data) const;

    MemoryHost& host_;
    std::string box_, targetPrefix_;
    // The nodes outside the target's direct entries as planted, with copies of their files.
    struct Planted {
        std::string Path;
        MemoryHost::Node::Kind Type;
        std::string LinkTarget, Bytes;
        int64_t Time = 0;
        const MemoryHost::FileData* Data = nullptr;
    };
    std::vector<Planted> outside_;
};

// The world on disk under `work`/box, made once; the volumes lie in `work` itself.
class DiskWorld {
public:
    explicit DiskWorld(const std::string& work);
    std::string Box() const { return work_ + "/box"; }
    std::string Target() const { return work_ + "/box/out"; }
    // Empties the target of everything but intact planted entries and plants what is missing.
    void Replant();
    // The target's direct entries as found on disk.
    TargetState ReadTarget() const;
    // As MemoryOutsideChanges: compares everything outside the target's direct entries (the
    // canary tree byte for byte and time for time, the planted folder, and the listings of the
    // box, the work folder and the folder above it) with what was there at the start.
    std::string OutsideChanges() const;

private:
    struct Seen {
        char Type = '?';
        int64_t Size = 0;
        int64_t ModifiedNs = 0;
        std::string Bytes;  // a file's contents, a link's target
        bool operator==(const Seen&) const = default;
    };
    using Snapshot = std::map<std::string, Seen>;
    Snapshot Take() const;
    void TakeTree(const std::string& relative, Snapshot& into) const;

    std::string work_;
    Snapshot start_;
    std::string parentListing_;
    dev_t canaryDevice_ = 0;
    ino_t canaryInode_ = 0;
};

}  // namespace planted
