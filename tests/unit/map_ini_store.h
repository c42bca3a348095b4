// An INI store in memory for the tests of the settings rules: values by path, section and key
// (as written, letter case included), and a switch that makes every write fail.
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "settings/ini_store.h"

class MapIniStore : public IniStore {
public:
    std::string Read(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& def) override {
        auto found = values.find({path, section, key});
        return found == values.end() || found->second.empty() ? def : found->second;
    }
    bool WriteAll(const std::string& path, const std::vector<IniValue>& written) override {
        ++writes;
        if (failWrites) return false;
        for (const IniValue& value : written) values[{path, value.Section, value.Key}] = value.Value;
        return true;
    }

    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
    int writes = 0;
    bool failWrites = false;
};
