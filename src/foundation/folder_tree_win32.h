// Deleting files by mask and whole folder trees, whatever their attributes.
#pragma once
#include <string>

// Deletes every file matching mask (folder part plus name pattern); with clearAttributes each
// file is first made normal. True when at least one delete was attempted.
bool DeleteFilesByMask(const std::string& mask, bool clearAttributes);
// Deletes the folder with all its contents; true when it existed and is gone afterwards.
bool DeleteFolderTree(const std::string& folder, bool clearAttributes);
