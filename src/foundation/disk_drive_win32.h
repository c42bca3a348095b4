// Drives: the free space on a path's disk and ejecting a CD.
#pragma once
#include <string>

// Free bytes available to the caller on the disk of path; 0 when unknown.
double DiskFreeBytes(const std::string& path);
// Ejects the medium of the drive named by the path's first letter; true only when that drive
// is a CD drive and the eject request succeeded.
bool EjectCD(const std::string& path);
