// Whether a file or a folder exists at a path.
#pragma once
#include <string>

// Whether a file (not a folder) exists at path.
bool FileExists(const std::string& path);
// Whether a folder exists at path.
bool FolderExists(const std::string& path);
