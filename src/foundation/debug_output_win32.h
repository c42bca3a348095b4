// Trace lines: the process id in decimal followed by a text that begins with a blank.
#pragma once
#include <string>

// Writes text followed by CR LF to the debug output (the standard output handle).
void DebugWrite(const std::string& text);
// Writes the process id, then text (which should begin with a blank), as one line.
void TraceLine(const std::string& text);
