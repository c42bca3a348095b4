// The drive query of a package description: the bytes it needs on a given drive.
#pragma once
#include <string>

#include "package/tgfileinfo.h"

// Bytes the package needs on the drive of path, by that drive's cluster size (the smallest
// cluster size when the drive cannot be asked).
double RequiredSpace(const TGFileInfo& package, const std::string& path);
