#pragma once
#include <string>

// The work folder of this process, made at the first call (an existing folder of that name is
// removed first) and the same name afterwards.
std::string WorkFolder();
// Whether this process has made its work folder.
bool WorkFolderMade();
