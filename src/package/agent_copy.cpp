/*
 * Derives the agent's bytes from the launcher's own: a short appended block is cut at the end
 * marker, then the trailer's agent flag is set.
 */
#include "package/agent_copy.h"

#include <cstdint>

#include "package/package_file.h"

std::string AgentCopyBytes(std::string launcher) {
    constexpr size_t kMarkerLowAt = kEndMarkerOffset + 4;
    if (launcher.size() >= kMarkerLowAt + 4) {
        uint32_t end = 0;
        // The four marker bytes are read little-endian.
        for (int i = 3; i >= 0; --i) end = end << 8 | static_cast<unsigned char>(launcher[kMarkerLowAt + i]);
        // A zero marker is no marker: nothing is cut.
        if (end > 0 && end < launcher.size() && launcher.size() - end < kMaxAppendedBytesDropped) launcher.resize(end);
    }
    if (launcher.size() > 5) launcher[launcher.size() - 5] = 1;
    return launcher;
}
