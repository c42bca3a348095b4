// Room on the temporary drive: whether the package fits, another fixed drive with more room,
// and the question to the user.
#pragma once
#include <string>

class TGFileInfo;

// The package's required space on the folder's drive is less than the drive's free bytes, and
// the folder exists.
bool TempSpaceSufficient(const std::string& folder, const TGFileInfo& package);
// Looks once per process for the fixed drive C, D or E with the most free space; true when that
// is not the temporary folder's drive (AlternativeTempRoot then names a folder on it).
bool FindAlternativeTemp();
const std::string& AlternativeTempRoot();
// Asks about the temporary drive when the package wants it confirmed or room is short; true to
// go on (also when nothing needed asking).
bool ConfirmTempSpace(const std::string& folder, const TGFileInfo& package);
