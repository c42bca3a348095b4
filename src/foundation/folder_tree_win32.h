// Making and deleting whole folder trees, and deleting files by mask whatever their attributes.
#pragma once
#include <string>

#include "foundation/file_pieces.h"

// Deletes every file matching mask (folder part plus name pattern); with clearAttributes each
// file is first made normal. True when at least one delete was attempted. A link (reparse
// point) is deleted as a link: its target and the target's attributes stay as they are.
bool DeleteFilesByMask(const std::string& mask, bool clearAttributes);
// Deletes the folder with all its contents; true when it existed and is gone afterwards.
// Junctions and folder links inside are removed as links, never entered, so nothing outside the
// folder is deleted; when the folder is itself a link, only the link goes.
// progress (may be empty) hears mode 1 with zeros once per sub-folder of the top folder,
// after that sub-folder's contents went and before it is removed; setting the stop flag
// leaves the remaining sub-folders alone.
bool DeleteFolderTree(const std::string& folder, bool clearAttributes, const FileProgress& progress = {});
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool CreateFolderTree(const std::string& folder);
