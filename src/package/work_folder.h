// Where a setup run extracts its files: the temporary folder + "SETUP_" + the time part of the
// launcher file's packed modification time.
#pragma once
#include <cstdint>
#include <string>

std::string WorkFolderName(const std::string& tempFolderWithSeparator, uint32_t packedFileTime);
