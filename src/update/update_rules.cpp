/*
 * Makes the update cycle's decisions on plain values, with no file or system access. The check
 * chain returns a state index that also indexes the reason list. Alongside it sit the byte
 * tolerance test for the fetched size and the assembly of the offer and failure texts.
 */
#include "update/update_rules.h"


#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

// A self-delimited list whose items line up with the states 0..6: item 0 is the download error and
// item 6 is "OK".
constexpr char kReasons[] =
    "|Error downloading .INFO file|Error reading .ORIGINAL file|Too early for retesting|"
    "New version is not higher then old version|\"Valid for version\" mismatch|Download file size error|OK|";
// The tolerance is in bytes. The test is strictly less than, so a difference of exactly 100 fails.
constexpr int64_t kSizeTolerance = 100;

}  // namespace

int UpdateCheckState(const UpdateChecks& checks) {
    if (!checks.Fetched) return 0;
    if (checks.VersionOriginal <= 0) return 1;
    // Any one of the three reasons lets the chain pass. When StampChanged is true, ReAskDue is
    // never called, and an empty ReAskDue counts as false. Example: stamp unchanged, check not
    // requested and no ReAskDue gives state 2.
    if (!(checks.StampChanged || (checks.ReAskDue && checks.ReAskDue()) || checks.RequestedCheck)) return 2;
    // An offered version equal to the installed one stops here with 3.
    if (checks.VersionNew <= checks.VersionOriginal) return 3;
    // ValidFor and SizeFits are called only when every earlier check passed; an empty function
    // fails its check.
    if (!(checks.ValidFor && checks.ValidFor())) return 4;
    if (!(checks.SizeFits && checks.SizeFits())) return 5;
    return 6;
}

std::string UpdateCheckReason(int state) {
    return SUB::Item(kReasons, state, "");
}

bool UpdateSizeFits(int64_t actual, int64_t expected) {
    // The distance taken unsigned: far apart values (a damaged description) must not overflow.
    const uint64_t difference = actual > expected ? static_cast<uint64_t>(actual) - static_cast<uint64_t>(expected)
                                                  : static_cast<uint64_t>(expected) - static_cast<uint64_t>(actual);
    return difference < static_cast<uint64_t>(kSizeTolerance);
}

std::string UpdateOfferText(const OfferTexts& texts, bool confirmInstall, bool confirmDownloadForce,
                            const std::string& programName) {
    std::string second = confirmInstall ? texts.s13 : texts.s12;
    // The forced download confirmation replaces the choice between s12 and s13. PROG_NAME is then
    // replaced in s11 and in the chosen part together.
    if (confirmDownloadForce) second = confirmInstall ? texts.s19 : texts.s18;
    return ReplaceAll(texts.s11 + second, "PROG_NAME", programName);
}

std::string FetchFailureMessage(const std::string& source, bool aborted, const std::string& s3, const std::string& s4,
                                const std::string& s5) {
    if (aborted) return s3;
    const bool localOrNetwork = (source.size() > 1 && source[1] == ':') || StartsWith("\\\\", source);
    return source + "<P><P>" + (localOrNetwork ? s4 : s5);
}
