// Builds a package as a set of volume files, each no larger than a given size, for media that
// hold less than the whole package.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "package/package_writer.h"

struct VolumeSetResult {
    std::string Error;                // empty on success
    std::vector<std::string> Paths;   // the volume files, in order
    uint32_t RecordCount = 0;         // file records in all volumes (a cut file counts each piece)
};

// Writes volume 1 to `firstVolume` (stub, header blocks, the first records) and further volumes
// next to it under the names the extraction looks for (VolumePath: the base name, without a
// final ".001", + ".002", ".003", ...). Files that do not fit in what is left of a volume are
// cut into several records of the same name; only the first piece of the program to start
// carries its "*" mark, every piece carries the file time. No volume file exceeds
// `volumeSize` bytes. Volumes after the first hold records only; their trailers carry the
// package's HeaderBlockCount, FileCount and SpaceRequired and no other options than
// ContinuesOnNextVolume. A failed build leaves none of the volume files behind.
VolumeSetResult WriteVolumeSet(const PackageLayout& layout, const std::string& firstVolume, int64_t volumeSize);

// Volume numbers have three digits.
constexpr int kMaxVolumes = 999;
