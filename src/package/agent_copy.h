// The update agent that a web launcher leaves behind: the launcher's own bytes, flagged as the
// agent in its trailer.
#pragma once
#include <string>

// Appended data that is no part of the package (a signature) is dropped when the end marker
// says where the package ends and less than this follows it.
constexpr size_t kMaxAppendedBytesDropped = 10000;

// The agent copy of the launcher's bytes: cut at the end marker (its low 32 bits) when that is
// set and lies inside the data less than kMaxAppendedBytesDropped before its end; then, when longer
// than 5 bytes, the fifth byte from the end (the trailer's update-agent flag) set to 1.
std::string AgentCopyBytes(std::string launcher);
