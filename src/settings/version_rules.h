// When a published update applies to the installed product and when the same publication may
// be offered again. Pure rules on the values of the two INI files.
#pragma once
#include <cstdint>
#include <string>

// Whether ValidVersions admits the installed version: an empty list admits every version,
// otherwise "," + version + "," must occur in "," + list + ",". The match is on the text as
// written, blanks included, so the list "100, 101" does not admit 101.
bool ValidVersionsAdmit(const std::string& validVersions, int32_t versionOriginal);

// An update applies when a version is installed (above 0), the offered one is newer (equal is
// not) and ValidVersions admits the installed one.
bool UpdateApplies(int32_t versionOriginal, int32_t versionNew, const std::string& validVersions);

struct ReAskInput {
    int32_t DescriptionStamp = 0;  // Stamp of the update description
    int32_t SettingsStamp = 0;     // Stamp of the last publication that passed, in the settings file
    int64_t ReAskSecondsInterval = 0;
    int64_t ReAskSecondsLast = 0;
    int64_t Now = 0;               // seconds since 30 December 1899, local time
    bool UserRequested = false;    // the user asked for this check
};

// A publication may be offered again when it is a new one (another Stamp), when the re-ask
// interval (above 0) has passed since it last passed the checks, or when the user asked.
bool MayOfferAgain(const ReAskInput& input);
