/*
 * Finds the cluster size of the path's drive and hands it to the package's space calculation.
 */
#include "package/tgfileinfo_win32.h"

#include <windows.h>

#include "package/package_file.h"

double RequiredSpace(const TGFileInfo& package, const std::string& path) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    // The first three characters name the drive root, such as "C:\" from "C:\Temp\x"; a failed
    // query leaves clusterSize at 0.
    std::string root = path.substr(0, 3);
    uint32_t clusterSize = 0;
    if (GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        clusterSize = sectorsPerCluster * bytesPerSector;
    return SpaceForClusterSize(package.Trailer(), clusterSize);
}
