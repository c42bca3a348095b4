#include "foundation/command_line.h"

#include "foundation/path_utils.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

// Separates the switches in the list that SwitchValue builds; it never occurs in a path.
constexpr char kSwitchDelimiter = '\x01';

// The text after position found (1-based) of a match of length size; a lone character
// left over (typically the closing quote of the program path) counts as nothing.
std::string RemainderAfter(const std::string& text, int found, size_t size) {
    const std::string rest = text.substr(static_cast<size_t>(found - 1) + size);
    return Trim(rest).size() == 1 ? "" : rest;
}

}  // namespace

std::string CommandLineParamsOf(const std::string& commandLine, const std::string& launcherPath) {
    const std::string name = FileNameOf(launcherPath);
    if (const int quoted = PosCI(name + "\"", commandLine); !name.empty() && quoted > 0)
        return Trim(RemainderAfter(commandLine, quoted, name.size() + 1));
    if (const int bare = PosCI(name, commandLine); bare > 0)
        return Trim(RemainderAfter(commandLine, bare, name.size()));
    // Windows paths compare without regard to case, so the fallback does too.
    return Trim(ReplaceText(commandLine, launcherPath, "", 1, 0, true));
}

std::string SwitchValue(const std::string& params, const std::string& name,
                        const std::string& def) {
    std::string key = Trim(name);
    const char switchChar = StartsWith("-", key) ? '-' : '/';
    key = ReplaceAll(key, std::string(1, switchChar), "");
    if (key.empty())
        return def;
    const std::string list =
        kSwitchDelimiter +
        ReplaceAll(" " + ReplaceAll(params, "\"", ""), std::string{' ', switchChar},
                   std::string(1, kSwitchDelimiter)) +
        kSwitchDelimiter;
    const std::string value = Trim(SUB::Value(list, key));
    return value.empty() ? def : value;
}

int64_t SwitchInt(const std::string& params, const std::string& name, int64_t def) {
    return ParseInt64(SwitchValue(params, name, ""), def);
}

bool HasSwitchWord(const std::string& params, const std::string& word) {
    const std::string trimmed = Trim(word);
    return !trimmed.empty() && PosCI(trimmed + " ", params + " ") > 0;
}
