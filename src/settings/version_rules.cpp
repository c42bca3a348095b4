#include "settings/version_rules.h"

#include "foundation/text_utils.h"

bool ValidVersionsAdmit(const std::string& validVersions, int32_t versionOriginal) {
    if (validVersions.empty()) return true;
    return ("," + validVersions + ",").find("," + IntText(versionOriginal) + ",") != std::string::npos;
}

bool UpdateApplies(int32_t versionOriginal, int32_t versionNew, const std::string& validVersions) {
    return versionOriginal > 0 && versionNew > versionOriginal && ValidVersionsAdmit(validVersions, versionOriginal);
}

bool MayOfferAgain(const ReAskInput& input) {
    if (input.DescriptionStamp != input.SettingsStamp) return true;
    if (input.ReAskSecondsInterval > 0) {
        // Both values come from a file anyone may edit; a sum beyond the 64-bit range is a
        // moment that never comes, not a wrapped one in the past.
        int64_t due = 0;
        if (!__builtin_add_overflow(input.ReAskSecondsLast, input.ReAskSecondsInterval, &due) && input.Now > due)
            return true;
    }
    return input.UserRequested;
}
