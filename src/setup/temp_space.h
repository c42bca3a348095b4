// The question the launcher asks about its temporary drive before extracting.
#pragma once
#include <string>

#include "foundation/function_ref.h"

// Bytes as megabytes: 1 decimal above 10, 2 from 1 to 10, 3 below 1; negative counts as 0.
std::string FormatMegabytes(double bytes);

// The text of the space question, empty when nothing needs asking: s3 when the need reaches the
// free space, else s2 when the package asks to confirm the drive; then s4, s5 and s6, with the
// drive and both figures filled in. `text` looks a language key up.
std::string TempSpaceQuestion(const std::string& folder, double need, double free, bool confirmTempDrive,
                              FunctionRef<std::string(const std::string&)> text);
