// Files that extraction writes into a folder it does not trust. A file is never reached through
// a link (symbolic link, junction or other reparse point) and never written through a second
// name of a file elsewhere, so nothing planted in the folder can turn a write into one outside it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class WriteTarget {
public:
    virtual ~WriteTarget() = default;
    virtual bool Write(const void* data, size_t size) = 0;
    // Times are set through the open file, never again by name.
    // A packed file time (date high, time low, local time); 0 or no valid date leaves it.
    virtual void SetPackedTime(uint32_t packed) = 0;
    // The modification time of the file at `source`.
    virtual void CopyTimeFrom(const std::string& source) = 0;
    // False when anything written was lost.
    virtual bool Close() = 0;
};

enum class WriteMode {
    kReplace,  // whatever file has the name is removed and a new one made
    kAppend,   // the existing file is extended at its end
};

// Opens `path` for writing. A link at `path`, or anything that is not a plain file, is refused:
// the result is empty and `refusal` says why. Other failures give an empty result with
// `refusal` empty; the system's error is then the last error.
std::unique_ptr<WriteTarget> OpenNoFollow(const std::string& path, WriteMode mode, std::string& refusal);

// The texts of the refusals, shared by every platform's implementation.
extern const char kRefusedLink[];
extern const char kRefusedNotAFile[];
