// The update cycle's rules on given values: the ordered checks that decide whether a fetched
// publication applies, the size check, and the texts the user is shown along the cycle.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The ordered checks; each is asked only when all before it passed.
struct UpdateChecks {
    bool Fetched = false;              // the update description was fetched
    int64_t VersionOriginal = 0;       // the installed version (settings file)
    bool StampChanged = false;         // the description's Stamp differs from the settings file's
    std::function<bool()> ReAskDue;    // the re-ask time has come
    bool RequestedCheck = false;       // the user asked for this check (cycle mode 1)
    int64_t VersionNew = 0;            // the offered version
    std::function<bool()> ValidFor;    // ValidVersions admits the installed version
    std::function<bool()> SizeFits;    // the offered file's size is as announced
};

// The last state reached, 0..6: 0 not fetched, 1 no installed version, 2 too early, 3 not newer,
// 4 not valid for the installed version, 5 size differs, 6 all passed.
int UpdateCheckState(const UpdateChecks& checks);
// The reason of a state, from one self-delimited list ("OK" for 6).
std::string UpdateCheckReason(int state);

// The size check: the file found (its size, -1 when it could not be asked) is within 100 bytes
// of the announced size.
bool UpdateSizeFits(int64_t actual, int64_t expected);

// The offer before the setup is fetched: s11, then s13 when the install is to be confirmed
// else s12, or with the forced download confirmation s19 (install confirmed) or s18.
struct OfferTexts {
    std::string s11, s12, s13, s18, s19;
};
std::string UpdateOfferText(const OfferTexts& texts, bool confirmInstall, bool confirmDownloadForce,
                            const std::string& programName);

// The message when a setup or information file could not be fetched: s3 after an abort; else
// the source and s4 for a local or network path ("X:" or "\\" at its start), s5 for the rest.
std::string FetchFailureMessage(const std::string& source, bool aborted, const std::string& s3, const std::string& s4,
                                const std::string& s5);
