/*
 * Maps each setting of the agent's settings file and of the update description onto a typed
 * accessor, through a few readers that apply the shared rules. Every text passes through ReadText,
 * which cuts it to the limit, and every number passes through ReadNumber, which falls back to the
 * default. Settings-file reads use files_.SettingsPath and description reads use
 * files_.DescriptionPath. Writes go only to the settings file's [OriginalSetup] section. Most
 * description switches consult the transient overrides first, and the rule methods gather their
 * inputs from both files at the moment of the call.
 */
#include "settings/agent_settings.h"

#include "foundation/date_time.h"
#include "foundation/path_utils.h"
#include "foundation/text_utils.h"
#include "lang/language_defaults.h"
#include "package/tgfileinfo.h"
#include "settings/version_rules.h"

namespace {

// The first five name sections of the settings file; the last three name sections of the update
// description.
const char kOriginalSetup[] = "OriginalSetup";
const char kDirectories[] = "Directories";
const char kUnInstall[] = "UnInstall";
const char kMsgBox[] = "MsgBox";
const char kAutoUpdate[] = "AutoUpdate";
const char kNewSetup[] = "NewSetup";
const char kGeneral[] = "General";
const char kAutoInform[] = "AutoInform";

// Key and built-in default of one [AutoUpdate] text; both point at string literals.
struct TextDefault {
    const char* Key;
    const char* Default;
};
// The [AutoUpdate] texts the agent shows even when the engine wrote none.
const TextDefault kAutoUpdateDefaults[] = {
    {"s3", "File Download Aborted!"},
    {"s4", "File not Found!"},
    {"s5", "Unable to Download File!"},
    {"s31", "Downloading INFO File..."},
    {"s32", "Downloading UPDATE File..."},
    {"s33", "Downloading INFORM File..."},
    {"s34", "New Version"},
    {"s35", "Download"},
};

}  // namespace

// find gives npos when the name has no "." and substr then keeps the whole name; a name starting
// with "." keeps nothing, so ".info" gives just ".original".
std::string SettingsFileNameFor(const std::string& descriptionName) {
    const std::string name = FileNameOf(descriptionName);
    return name.substr(0, name.find('.')) + ".original";
}

// FileNameOf drops any folder part of the recorded name, so both files land in the agent folder
// whatever path the package recorded.
AgentFiles AgentFilesFor(const std::string& agentFolder, const std::string& descriptionName) {
    const std::string folder = WithSeparator(agentFolder, true);
    return {folder, folder + SettingsFileNameFor(descriptionName), folder + FileNameOf(descriptionName)};
}

// The package's update-agent record supplies the description name.
AgentFiles AgentFilesFor(const std::string& agentFolder, const TGFileInfo& package) {
    return AgentFilesFor(agentFolder, package.UpdateDescriptionName());
}

// Case-insensitive linear search: "S31" finds "Downloading INFO File...", and an unknown key gives
// an empty default.
std::string AutoUpdateDefault(const std::string& key) {
    for (const TextDefault& text : kAutoUpdateDefaults)
        if (SameTextCI(key, text.Key)) return text.Default;
    return "";
}

// ---- reading and writing --------------------------------------------------------------------

std::string AgentSettings::ReadText(const std::string& path, const char* section, const char* key,
                                    const std::string& def) {
    std::string value = store_.Read(path, section, key, def);
    // A value longer than kIniStringLimit loses its tail, whatever the store returned.
    if (value.size() > kIniStringLimit) value.resize(kIniStringLimit);
    return value;
}

int64_t AgentSettings::ReadNumber(const std::string& path, const char* section, const char* key, int64_t def) {
    // The default goes in as text, so a missing key parses back to def; text that is not a number
    // gives def as well.
    return ParseInt64(ReadText(path, section, key, IntText(def)), def);
}

std::string AgentSettings::SettingsText(const char* section, const char* key, const std::string& def) {
    return ReadText(files_.SettingsPath, section, key, def);
}

int64_t AgentSettings::SettingsNumber(const char* section, const char* key, int64_t def) {
    return ReadNumber(files_.SettingsPath, section, key, def);
}

std::string AgentSettings::DescriptionText(const char* section, const char* key, const std::string& def) {
    return ReadText(files_.DescriptionPath, section, key, def);
}

int64_t AgentSettings::DescriptionNumber(const char* section, const char* key, int64_t def) {
    return ReadNumber(files_.DescriptionPath, section, key, def);
}

bool AgentSettings::ReadSwitch(const char* key) {
    // A missing key reads "0"; only "1" turns the switch on, so "true", "yes" and "2" all read as
    // off.
    return DescriptionText(kNewSetup, key, "0") == "1";
}

bool AgentSettings::ReadSwitch(const char* key, TransientOverride override) {
    // An override that is set decides; the file is not read then.
    if (overrides_.Get(override) != kOverrideNotSet) return overrides_.Switch(override, false);
    return ReadSwitch(key);
}

bool AgentSettings::WriteNumber(const char* key, int64_t value) {
    // Every number write goes to [OriginalSetup] of the settings file; the description is never
    // written.
    return store_.Write(files_.SettingsPath, kOriginalSetup, key, IntText(value));
}

bool AgentSettings::WriteTime(const char* key, int64_t value) {
    // One WriteAll carries both entries, so the number and its readable copy are replaced together
    // or not at all.
    return store_.WriteAll(files_.SettingsPath, {{kOriginalSetup, key, IntText(value)},
                                                 {kOriginalSetup, std::string("__") + key, DateTimeText(value)}});
}

// ---- settings file ----------------------------------------------------------------------------

int64_t AgentSettings::ProbeSecondsInterval() { return SettingsNumber(kOriginalSetup, "ProbeSecondsInterval", 0); }
int64_t AgentSettings::ProbeSecondsLast() { return SettingsNumber(kOriginalSetup, "ProbeSecondsLast", 0); }
int64_t AgentSettings::ReAskSecondsInterval() { return SettingsNumber(kOriginalSetup, "ReAskSecondsInterval", 0); }
int64_t AgentSettings::ReAskSecondsLast() { return SettingsNumber(kOriginalSetup, "ReAskSecondsLast", 0); }
// The cast keeps the low 32 bits: a stored 4294967297 reads as 1, and 4294967295 reads as -1.
int32_t AgentSettings::VersionOriginal() {
    return static_cast<int32_t>(SettingsNumber(kOriginalSetup, "VersionOriginal", 0));
}
int32_t AgentSettings::SettingsStamp() { return static_cast<int32_t>(SettingsNumber(kOriginalSetup, "Stamp", 0)); }
std::string AgentSettings::SettingsProgramName() { return SettingsText(kOriginalSetup, "ProgramName", ""); }

bool AgentSettings::SetProbeSecondsInterval(int64_t value) { return WriteNumber("ProbeSecondsInterval", value); }
bool AgentSettings::SetReAskSecondsInterval(int64_t value) { return WriteNumber("ReAskSecondsInterval", value); }
bool AgentSettings::SetVersionOriginal(int64_t value) { return WriteNumber("VersionOriginal", value); }
bool AgentSettings::SetSettingsStamp(int64_t value) { return WriteNumber("Stamp", value); }
// Only the last-time values get a readable copy; the intervals and stamps are written as plain
// numbers.
bool AgentSettings::SetProbeSecondsLast(int64_t value) { return WriteTime("ProbeSecondsLast", value); }
bool AgentSettings::SetReAskSecondsLast(int64_t value) { return WriteTime("ReAskSecondsLast", value); }

std::string AgentSettings::TargetDir() { return SettingsText(kDirectories, "TargetDir", ""); }
std::string AgentSettings::SharedDir() { return SettingsText(kDirectories, "SharedDir", ""); }
std::string AgentSettings::AuxiliaryDir() { return SettingsText(kDirectories, "AuxiliaryDir", ""); }

std::string AgentSettings::StartUpLink() { return SettingsText(kUnInstall, "StartUpLink", ""); }
std::string AgentSettings::CheckforNewUpdateLink() { return SettingsText(kUnInstall, "CheckforNewUpdateLink", ""); }

// The button list defaults to kDefaultButtonList, and each caption defaults to its own English
// word.
std::string AgentSettings::MsgBoxBtnText() { return SettingsText(kMsgBox, "BtnText", kDefaultButtonList); }
std::string AgentSettings::MsgBoxError() { return SettingsText(kMsgBox, "Error", "Error"); }
std::string AgentSettings::MsgBoxConfirm() { return SettingsText(kMsgBox, "Confirm", "Confirm"); }
std::string AgentSettings::MsgBoxAttention() { return SettingsText(kMsgBox, "Attention", "Attention"); }
// CharSet 0, FontSize 8 and FontName "Tahoma" match TGFileInfo's language defaults.
int AgentSettings::MsgBoxCharSet() { return static_cast<int>(SettingsNumber(kMsgBox, "CharSet", 0)); }
std::string AgentSettings::MsgBoxFontName() { return SettingsText(kMsgBox, "FontName", "Tahoma"); }
int AgentSettings::MsgBoxFontSize() { return static_cast<int>(SettingsNumber(kMsgBox, "FontSize", 8)); }

// key.c_str() stays valid as long as key, which covers the read.
std::string AgentSettings::AutoUpdateText(const std::string& key, const std::string& def) {
    return SettingsText(kAutoUpdate, key.c_str(), def);
}

// ---- update description -----------------------------------------------------------------------

std::string AgentSettings::DownloadURL_UPDATE() { return DescriptionText(kNewSetup, "DownloadURL_UPDATE", ""); }
std::string AgentSettings::NameOfUpdateFile() { return DescriptionText(kNewSetup, "NameOfUpdateFile", ""); }
int64_t AgentSettings::SizeOfUpdateFile() { return DescriptionNumber(kNewSetup, "SizeOfUpdateFile", 0); }
bool AgentSettings::RequestConfirmationBeforeDownload() {
    return ReadSwitch("RequestConfirmationBeforeDownload", kConfirmBeforeDownload);
}
// Each Force variant has its own override, separate from that of the plain question.
bool AgentSettings::RequestConfirmationBeforeDownloadForce() {
    return ReadSwitch("RequestConfirmationBeforeDownloadForce", kForceDownloadNotice);
}
bool AgentSettings::RequestConfirmationBeforeInstall() {
    return ReadSwitch("RequestConfirmationBeforeInstall", kConfirmBeforeInstall);
}
bool AgentSettings::RequestConfirmationBeforeInstallForce() {
    return ReadSwitch("RequestConfirmationBeforeInstallForce", kForceInstallNotice);
}
bool AgentSettings::BackgroundUpdate() { return ReadSwitch("BackgroundUpdate", kBackgroundUpdate); }
std::string AgentSettings::ShutDownMethod() { return DescriptionText(kNewSetup, "ShutDownMethod", ""); }
bool AgentSettings::RestartProcess() { return ReadSwitch("RestartProcess", kRestartProcess); }
bool AgentSettings::InformFinish() { return ReadSwitch("InformFinish", kInformFinish); }
std::string AgentSettings::RunningProcess() { return DescriptionText(kNewSetup, "RunningProcess", ""); }
std::string AgentSettings::DescriptionProgramName() { return DescriptionText(kNewSetup, "ProgramName", ""); }
// VersionNew and DescriptionStamp are cut to 32 bits, like their settings-file counterparts.
int32_t AgentSettings::VersionNew() { return static_cast<int32_t>(DescriptionNumber(kNewSetup, "VersionNew", 0)); }
int32_t AgentSettings::DescriptionStamp() { return static_cast<int32_t>(DescriptionNumber(kNewSetup, "Stamp", 0)); }
std::string AgentSettings::ValidVersions() { return DescriptionText(kNewSetup, "ValidVersions", ""); }
// Only these two description switches skip the overrides.
bool AgentSettings::RemoveStartUpShortcut() { return ReadSwitch("RemoveStartUpShortcut"); }
bool AgentSettings::RemoveCheckForNewUpdateShortcut() { return ReadSwitch("RemoveCheckForNewUpdateShortcut"); }

int64_t AgentSettings::AutoInform() { return DescriptionNumber(kGeneral, "AutoInform", 0); }

std::string AgentSettings::DownloadURL_INFORM() { return DescriptionText(kAutoInform, "DownloadURL_INFORM", ""); }
std::string AgentSettings::NameOfInformFile() { return DescriptionText(kAutoInform, "NameOfInformFile", ""); }
int64_t AgentSettings::SizeOfInformFile() { return DescriptionNumber(kAutoInform, "SizeOfInformFile", 0); }
// Width and height default to 360 when the description names none.
int64_t AgentSettings::AutoInformW() { return DescriptionNumber(kAutoInform, "AutoInformW", 360); }
int64_t AgentSettings::AutoInformH() { return DescriptionNumber(kAutoInform, "AutoInformH", 360); }

// ---- rules --------------------------------------------------------------------------------------

bool AgentSettings::UpdateApplies() { return ::UpdateApplies(VersionOriginal(), VersionNew(), ValidVersions()); }

bool AgentSettings::MayOfferAgain(int64_t now, bool userRequested) {
    // Braced initialisation evaluates left to right, so the description stamp is read before the
    // settings file, and each value comes fresh from its file at this call.
    return ::MayOfferAgain(
        {DescriptionStamp(), SettingsStamp(), ReAskSecondsInterval(), ReAskSecondsLast(), now, userRequested});
}
