// The agent's two INI files: the settings file beside the installed agent (".original") and
// the update description fetched from the publisher, with their keys, types and defaults.
#pragma once
#include <cstdint>
#include <string>

#include "settings/ini_store.h"

class TGFileInfo;

// Agent folder (with a trailing "\") plus the names recorded in the package.
struct AgentFiles {
    std::string SettingsPath;     // agent folder + settings file name
    std::string DescriptionPath;  // agent folder + update description name
};
AgentFiles AgentFilesFor(const std::string& agentFolder, const TGFileInfo& package);

class AgentSettings {
public:
    AgentSettings(IniStore& store, AgentFiles files) : store_(store), files_(std::move(files)) {}
    const AgentFiles& Files() const { return files_; }

    // [OriginalSetup] of the settings file.
    int64_t ProbeSecondsInterval();
    int64_t ProbeSecondsLast();
    int64_t ReAskSecondsInterval();
    int64_t ReAskSecondsLast();
    int32_t VersionOriginal();
    void SetProbeSecondsInterval(int64_t value);
    void SetReAskSecondsInterval(int64_t value);
    // Also write the date-time text under "__" + key, for people reading the file.
    void SetProbeSecondsLast(int64_t value);
    void SetReAskSecondsLast(int64_t value);

    // [MsgBox] of the settings file: the font of the agent's message boxes.
    std::string MsgBoxFontName();
    int MsgBoxFontSize();
    int MsgBoxCharSet();

    // [UnInstall] of the settings file: the shortcuts the engine made.
    std::string StartUpLink();
    std::string CheckforNewUpdateLink();

    // [NewSetup] of the update description.
    int32_t VersionNew();
    bool RemoveStartUpShortcut();
    bool RemoveCheckForNewUpdateShortcut();

private:
    int64_t ReadNumber(const std::string& path, const std::string& section, const std::string& key, int64_t def);
    void WriteNumber(const std::string& path, const std::string& section, const std::string& key, int64_t value);
    void WriteTime(const std::string& key, int64_t value);

    IniStore& store_;
    AgentFiles files_;
};
