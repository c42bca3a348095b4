// The agent's two INI files: the settings file beside the installed agent (".original") and
// the update description fetched from the publisher, with their keys, types and defaults.
// Every accessor goes to the file anew, so what another process wrote counts at the next read.
// Texts are cut at kIniStringLimit characters; numbers are signed 64-bit decimals (the default
// when missing or not a number); versions and stamps are their low 32 bits; a switch is on only
// for the exact text "1".
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "settings/ini_store.h"
#include "settings/transient_overrides.h"

class TGFileInfo;

// The settings file's name: the update description's file name up to its first "." and
// ".original" ("productupdate.info" and "product.new.info" give "productupdate.original" and
// "product.original"; "update" gives "update.original"). Only the file-name part of the
// recorded name counts.
std::string SettingsFileNameFor(const std::string& descriptionName);

// Agent folder (with a trailing "\") plus the names recorded in the package.
struct AgentFiles {
    std::string AgentFolder;
    std::string SettingsPath;     // agent folder + settings file name
    std::string DescriptionPath;  // agent folder + update description name
};
AgentFiles AgentFilesFor(const std::string& agentFolder, const std::string& descriptionName);
AgentFiles AgentFilesFor(const std::string& agentFolder, const TGFileInfo& package);

// The built-in default of a text of section [AutoUpdate]; empty for keys that have none.
std::string AutoUpdateDefault(const std::string& key);

class AgentSettings {
public:
    // The switch accessors of the update description answer with the overrides where set.
    AgentSettings(IniStore& store, AgentFiles files, const TransientOverrides& overrides = ProcessOverrides())
        : store_(store), files_(std::move(files)), overrides_(overrides) {}
    const AgentFiles& Files() const { return files_; }
    const std::string& AgentFolder() const { return files_.AgentFolder; }
    const std::string& SettingsPath() const { return files_.SettingsPath; }
    const std::string& DescriptionPath() const { return files_.DescriptionPath; }

    // ---- settings file --------------------------------------------------------------------
    // [OriginalSetup]
    int64_t ProbeSecondsInterval();  // 0: probe once; -1: never probe by itself
    int64_t ProbeSecondsLast();
    int64_t ReAskSecondsInterval();  // 0 or less: never offer the same publication again
    int64_t ReAskSecondsLast();
    int32_t VersionOriginal();       // the installed version; 0 or less: no update
    int32_t SettingsStamp();         // the last publication that passed every check
    std::string SettingsProgramName();
    // Writes; each is one replacement of the file. False when the file is left as it was.
    bool SetProbeSecondsInterval(int64_t value);
    bool SetReAskSecondsInterval(int64_t value);
    bool SetVersionOriginal(int64_t value);
    bool SetSettingsStamp(int64_t value);
    // Also write the date-time text under "__" + key, for people reading the file.
    bool SetProbeSecondsLast(int64_t value);
    bool SetReAskSecondsLast(int64_t value);

    // [Directories]: the installed product's folders, for the placeholders.
    std::string TargetDir();
    std::string SharedDir();
    std::string AuxiliaryDir();

    // [UnInstall]: the shortcuts the engine made.
    std::string StartUpLink();
    std::string CheckforNewUpdateLink();

    // [MsgBox]: captions, buttons and font of the agent's message boxes.
    std::string MsgBoxBtnText();
    std::string MsgBoxError();
    std::string MsgBoxConfirm();
    std::string MsgBoxAttention();
    int MsgBoxCharSet();
    std::string MsgBoxFontName();
    int MsgBoxFontSize();

    // [AutoUpdate]: the agent's message texts, with the caller's default or the built-in one.
    std::string AutoUpdateText(const std::string& key, const std::string& def);
    std::string AutoUpdateText(const std::string& key) { return AutoUpdateText(key, AutoUpdateDefault(key)); }

    // ---- update description ---------------------------------------------------------------
    // [NewSetup]
    std::string DownloadURL_UPDATE();
    std::string NameOfUpdateFile();
    int64_t SizeOfUpdateFile();
    bool RequestConfirmationBeforeDownload();
    bool RequestConfirmationBeforeDownloadForce();
    bool RequestConfirmationBeforeInstall();
    bool RequestConfirmationBeforeInstallForce();
    bool BackgroundUpdate();
    std::string ShutDownMethod();
    bool RestartProcess();
    bool InformFinish();
    std::string RunningProcess();
    std::string DescriptionProgramName();
    int32_t VersionNew();
    int32_t DescriptionStamp();
    std::string ValidVersions();
    bool RemoveStartUpShortcut();  // no override
    bool RemoveCheckForNewUpdateShortcut();
    // [General]: exactly 1 makes the publication an information, not a setup.
    int64_t AutoInform();
    // [AutoInform]
    std::string DownloadURL_INFORM();
    std::string NameOfInformFile();
    int64_t SizeOfInformFile();
    int64_t AutoInformW();
    int64_t AutoInformH();

    // The question before a probe has no key: only its override asks for it.
    bool AskBeforeProbe() const { return overrides_.AskBeforeProbe(); }

    // The version rules on both files (version_rules.h).
    bool UpdateApplies();
    bool MayOfferAgain(int64_t now, bool userRequested);

private:
    std::string ReadText(const std::string& path, const char* section, const char* key, const std::string& def);
    int64_t ReadNumber(const std::string& path, const char* section, const char* key, int64_t def);
    std::string SettingsText(const char* section, const char* key, const std::string& def);
    int64_t SettingsNumber(const char* section, const char* key, int64_t def);
    std::string DescriptionText(const char* section, const char* key, const std::string& def);
    int64_t DescriptionNumber(const char* section, const char* key, int64_t def);
    bool ReadSwitch(const char* key);
    bool ReadSwitch(const char* key, TransientOverride override);
    bool WriteNumber(const char* key, int64_t value);
    bool WriteTime(const char* key, int64_t value);

    IniStore& store_;
    AgentFiles files_;
    const TransientOverrides& overrides_;
};
