// An independent reading of a fuzzer input's volumes: what an extraction of them must leave in
// the target folder and report. It reads the bytes itself (trailer, end marker, checksum,
// length framing, zlib through inflate, name headers) and shares nothing with the core's
// reader; of the core it uses only CheckRecordName, the rule that sorts names into written and
// refused (the fuzzer checks that rule separately against IsPlainWindowsName).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One entry of the target folder, as the oracle expects it and as the fuzzer finds it.
struct TargetEntry {
    enum Kind { kFile, kLink, kSpecial, kFolder } Type = kFile;
    std::string Bytes;           // a file's contents
    std::string LinkTarget;      // a link's target as stored
    bool SharedOutside = false;  // a file that is also a name of a file outside the target
    bool operator==(const TargetEntry&) const = default;
};
using TargetState = std::map<std::string, TargetEntry>;  // by name

struct OracleRequest {
    std::vector<std::string> Volumes;  // as on disk, volume 1 first; later volume files do not exist
    std::string FirstVolumeName;       // file name of volume 1 (decides the agent copy)
    std::string AgentFileName;
    bool ForcePrompt = false;          // the user says yes to the first disk request only
    int64_t MaxBytes = 0;
    int64_t DiskRoom = 0;              // bytes that writes may add (0: no limit)
    const TargetState* Target = nullptr;  // before the run
};

enum class Damage { kNone, kZlib, kFraming };

struct OracleOutcome {
    Damage Seen = Damage::kNone;
    TargetState Target;  // after the run; with damage, what was written before it
    // The result's fields; the core returns none of them when it reports damage.
    bool PackageFound = false;
    bool ChecksumOk = false;
    bool Declined = false;
    bool SizeLimitReached = false;
    bool RunFileWritten = false;
    bool AgentTried = false;  // an agent copy was due; AgentCopied says whether it was written
    bool AgentCopied = false;
    std::vector<int> SkippedVolumes;
    std::string RunName;
    int64_t BytesWritten = 0;
    int FilesWritten = 0;
    int FilesFailed = 0;
    // The first name (of a record or the agent copy) that CheckRecordName judges otherwise than
    // IsPlainWindowsName; empty when they agree on every name.
    std::string NameRuleDisagreement;
};

OracleOutcome PredictExtraction(const OracleRequest& request);

// The checksum a volume's trailer should store, computed over the volume's bytes.
uint32_t VolumeChecksum(const std::string& bytes, uint32_t trailerLength);
// Writes the volume's own checksum into its trailer's stored-checksum field when the trailer
// is long enough to hold one, so that a mutated volume is not stopped by its checksum.
void StoreOwnChecksum(std::string& bytes);

// Whether Windows takes `name` for a plain file in the folder it is joined to: not empty, "."
// or "..", no separators, drive or stream colons, wildcards, quotes, pipes or control bytes, no
// trailing dot or blank (Windows drops them, so the name would alias another), and no device
// name, whatever its extension and letter case.
bool IsPlainWindowsName(std::string_view name);
