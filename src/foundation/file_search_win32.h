// Searching folder trees and drives for a file or a folder. The searches go depth-first,
// end at the first hit and keep the windows alive while they walk.
#pragma once
#include <string>

// The first existing folder-of-the-tree + "\" + fileName: the folder itself first, then its
// sub-folders depth-first.
bool FindFileInTree(const std::string& folder, const std::string& fileName, std::string& found);
// FindFileInTree from the root of every drive C: to Z: of the given type (GetDriveTypeA).
bool FindFileOnDrives(const std::string& fileName, unsigned driveType, std::string& found);
// The first folder of the tree (the folder itself first) whose path ends with "\" +
// relativeFolder, without regard to case.
bool FindFolderInTree(const std::string& folder, const std::string& relativeFolder, std::string& found);
// An absolute folder ("X:\..."): itself, when its drive has the type and it exists. Otherwise
// FindFolderInTree from every drive C: to Z: of the type.
bool FindFolderOnDrives(const std::string& folder, unsigned driveType, std::string& found);
