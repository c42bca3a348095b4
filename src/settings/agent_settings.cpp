#include "settings/agent_settings.h"

#include "foundation/date_time.h"
#include "foundation/text_utils.h"
#include "package/tgfileinfo.h"

namespace {
const char kOriginalSetup[] = "OriginalSetup";
const char kNewSetup[] = "NewSetup";
const char kUnInstall[] = "UnInstall";
const char kMsgBox[] = "MsgBox";
}  // namespace

AgentFiles AgentFilesFor(const std::string& agentFolder, const TGFileInfo& package) {
    return {agentFolder + package.SettingsFileName(), agentFolder + package.UpdateDescriptionName()};
}

int64_t AgentSettings::ReadNumber(const std::string& path, const std::string& section, const std::string& key,
                                  int64_t def) {
    return ParseInt64(store_.Read(path, section, key, IntText(def)), def);
}

void AgentSettings::WriteNumber(const std::string& path, const std::string& section, const std::string& key,
                                int64_t value) {
    store_.Write(path, section, key, IntText(value));
}

void AgentSettings::WriteTime(const std::string& key, int64_t value) {
    WriteNumber(files_.SettingsPath, kOriginalSetup, key, value);
    store_.Write(files_.SettingsPath, kOriginalSetup, "__" + key, DateTimeText(value));
}

int64_t AgentSettings::ProbeSecondsInterval() {
    return ReadNumber(files_.SettingsPath, kOriginalSetup, "ProbeSecondsInterval", 0);
}

int64_t AgentSettings::ProbeSecondsLast() {
    return ReadNumber(files_.SettingsPath, kOriginalSetup, "ProbeSecondsLast", 0);
}

int64_t AgentSettings::ReAskSecondsInterval() {
    return ReadNumber(files_.SettingsPath, kOriginalSetup, "ReAskSecondsInterval", 0);
}

int64_t AgentSettings::ReAskSecondsLast() {
    return ReadNumber(files_.SettingsPath, kOriginalSetup, "ReAskSecondsLast", 0);
}

int32_t AgentSettings::VersionOriginal() {
    return static_cast<int32_t>(ReadNumber(files_.SettingsPath, kOriginalSetup, "VersionOriginal", 0));
}

void AgentSettings::SetProbeSecondsInterval(int64_t value) {
    WriteNumber(files_.SettingsPath, kOriginalSetup, "ProbeSecondsInterval", value);
}

void AgentSettings::SetReAskSecondsInterval(int64_t value) {
    WriteNumber(files_.SettingsPath, kOriginalSetup, "ReAskSecondsInterval", value);
}

void AgentSettings::SetProbeSecondsLast(int64_t value) {
    WriteTime("ProbeSecondsLast", value);
}

void AgentSettings::SetReAskSecondsLast(int64_t value) {
    WriteTime("ReAskSecondsLast", value);
}

int32_t AgentSettings::VersionNew() {
    return static_cast<int32_t>(ReadNumber(files_.DescriptionPath, kNewSetup, "VersionNew", 0));
}

std::string AgentSettings::StartUpLink() {
    return store_.Read(files_.SettingsPath, kUnInstall, "StartUpLink", "");
}

std::string AgentSettings::CheckforNewUpdateLink() {
    return store_.Read(files_.SettingsPath, kUnInstall, "CheckforNewUpdateLink", "");
}

bool AgentSettings::RemoveStartUpShortcut() {
    return ReadNumber(files_.DescriptionPath, kNewSetup, "RemoveStartUpShortcut", 0) == 1;
}

bool AgentSettings::RemoveCheckForNewUpdateShortcut() {
    return ReadNumber(files_.DescriptionPath, kNewSetup, "RemoveCheckForNewUpdateShortcut", 0) == 1;
}

std::string AgentSettings::MsgBoxFontName() {
    return store_.Read(files_.SettingsPath, kMsgBox, "FontName", "Tahoma");
}

int AgentSettings::MsgBoxFontSize() {
    return static_cast<int>(ReadNumber(files_.SettingsPath, kMsgBox, "FontSize", 8));
}

int AgentSettings::MsgBoxCharSet() {
    return static_cast<int>(ReadNumber(files_.SettingsPath, kMsgBox, "CharSet", 0));
}
