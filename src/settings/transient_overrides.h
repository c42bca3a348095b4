// Eight process-wide values that stand in for switches of the update description: 0 off,
// 1 on, 255 not set (the update description decides). Command lines carry them as a list.
#pragma once
#include <cstdint>
#include <string>

enum TransientOverride {
    kAskBeforeProbe = 0,
    kConfirmBeforeDownload = 1,
    kConfirmBeforeInstall = 2,
    kBackgroundUpdate = 3,
    kInformFinish = 4,
    kRestartProcess = 5,
    kForceDownloadNotice = 6,
    kForceInstallNotice = 7,
    kTransientOverrideCount = 8,
};

constexpr uint8_t kOverrideNotSet = 255;

class TransientOverrides {
public:
    // A field outside 0..7 reads as not set and is never written.
    uint8_t Get(int field) const { return InRange(field) ? values_[field] : kOverrideNotSet; }
    void Set(int field, uint8_t value) {
        if (InRange(field)) values_[field] = value;
    }
    // "|v0|v1|...|v7|" in decimal.
    std::string Text() const;
    // Takes field i of the list for override i; a missing or non-numeric field keeps the
    // current value; values are stored as their low 8 bits.
    void ApplyText(const std::string& list);
    // The question before a probe is asked when override 0 is exactly 1.
    bool AskBeforeProbe() const { return values_[kAskBeforeProbe] == 1; }
    // A switch of the update description as overridden: the override when set, else the key.
    bool Switch(int field, bool keyValue) const {
        const uint8_t value = Get(field);
        return value == kOverrideNotSet ? keyValue : value == 1;
    }

private:
    static bool InRange(int field) { return field >= 0 && field < kTransientOverrideCount; }

    uint8_t values_[kTransientOverrideCount] = {255, 255, 255, 255, 255, 255, 255, 255};
};

// The overrides of this process (see foundation/process_wide_values.h).
TransientOverrides& ProcessOverrides();
// Applies an override list (the value of /TRANSIENTx=) to the process's overrides.
void ApplyTransientOverrides(const std::string& list);
