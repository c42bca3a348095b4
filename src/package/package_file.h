// Locating a package inside its file: executable test, end marker, trailer, checksum.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/binary_file.h"
#include "package/package_trailer.h"

constexpr int64_t kPeSignatureOffset = 256;
constexpr int64_t kEndMarkerOffset = 248;
// The summed range of an executable starts here: the DOS header and stub hold the end marker.
constexpr int64_t kChecksumSkippedStub = 512;
// A reader stops taking entries when fewer bytes than this remain before the package end.
constexpr int64_t kMinBytesForEntry = kTrailerLength + 1;

// "MZ" at offset 0 and "PE" at offset 256.
bool IsPeImage(InputFile& file);
bool IsPeImageBytes(const std::string& bytes);
// The 64-bit end marker of the DOS stub (high half at 248, low half at 252); 0 when absent
// or when the file is too short to hold it.
uint64_t ReadEndMarker(InputFile& file);
// Offset just past the trailer: the end marker of an executable image when set, else the size.
int64_t PackageEnd(InputFile& file);
// Reads the trailer found from the end marker or the physical end. A trailer length shorter
// than the record fills only the leading fields; lengths that point outside the file read
// nothing. HeaderBlockCount 0 reads as 2.
void ReadTrailer(InputFile& file, PackageTrailer& record);
// The package checksum of a file, given the trailer length from its trailer. Files larger than
// 50 MiB give 1234 without being read; a file that cannot be opened gives 0.
uint32_t PackageChecksum(const std::string& path, uint32_t trailerLength);
// The same over a file already open.
uint32_t PackageChecksum(InputFile& file, uint32_t trailerLength);
// True when a computed checksum counts as matching the stored one.
bool ChecksumPasses(uint32_t computed, uint32_t stored);
// Bytes needed on a drive with the given cluster size (0: unknown), from the trailer's table.
double SpaceForClusterSize(const PackageTrailer& trailer, uint32_t clusterSize);
// Cluster size that index i of SpaceRequired stands for when a package is built (256 << i).
uint32_t ClusterSizeOfSpaceIndex(int index);
