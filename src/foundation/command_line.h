// Command-line switches of the launcher, read from a given argument string. A switch is
// written "/Name=value" (or "-Name=value"); its value runs up to the next " /" and is
// trimmed; a bare word such as "/hide" is tested with HasSwitchWord.
#pragma once
#include <cstdint>
#include <string>

// The command line without the program's own name. The name is the file-name part of
// launcherPath: everything up to and including the name followed by a double quote, or
// else up to and including the unquoted name, is dropped (a remainder that trims to one
// character counts as empty); when the name does not occur, the first occurrence of the
// full path is dropped. The result is trimmed.
std::string CommandLineParamsOf(const std::string& commandLine, const std::string& launcherPath);

// Value of switch name ("/TH_ID", "TH_ID" or "-x") in params; def when the switch is absent
// or its value empty. Double quotes in params are ignored; the name matches without regard
// to case; the first of repeated switches wins.
std::string SwitchValue(const std::string& params, const std::string& name,
                        const std::string& def);
// SwitchValue as a signed decimal; def when absent or not a whole number.
int64_t SwitchInt(const std::string& params, const std::string& name, int64_t def);
// Whether the trimmed word followed by a blank occurs in params followed by a blank,
// without regard to case. An empty word is never found.
bool HasSwitchWord(const std::string& params, const std::string& word);
