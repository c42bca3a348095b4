/*
 * Turns the process's eight override bytes into a bar-separated decimal list and reads such a list
 * back into them. A single function-local instance is shared by the whole process.
 */
#include "settings/transient_overrides.h"

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

std::string TransientOverrides::Text() const {
    std::string text = "|";
    for (uint8_t value : values_) text += IntText(value) + "|";
    return text;
}

void TransientOverrides::ApplyText(const std::string& list) {
    for (int field = 0; field < kTransientOverrideCount; ++field) {
        constexpr int64_t kMissing = INT64_MIN;
        int64_t value = ParseInt64(SUB::Item(list, field, ""), kMissing);
        // Only the low byte is kept, so "300" stores 44 and "-1" stores 255, which reads as not
        // set.
        if (value != kMissing) values_[field] = static_cast<uint8_t>(value & 0xFF);
    }
}

TransientOverrides& ProcessOverrides() {
    static TransientOverrides overrides;
    return overrides;
}

void ApplyTransientOverrides(const std::string& list) {
    ProcessOverrides().ApplyText(list);
}
