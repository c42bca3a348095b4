#include "package/record_names.h"

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

// Windows opens a device for these names whatever extension follows and in any letter case
// ("nul.txt", "Com1"); the superscript digits are those of the Windows code page and of UTF-8.
bool IsDeviceName(const std::string& name) {
    std::string base = UpperCaseAscii(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device) return true;
    if (base.rfind("COM", 0) != 0 && base.rfind("LPT", 0) != 0) return false;
    const std::string number = base.substr(3);
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
    for (const char* superscript : {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
        if (number == superscript) return true;
    return false;
}

}  // namespace

std::string CheckRecordName(const std::string& name) {
    if (name.empty()) return "a file name is empty";
    if (name == "." || name == "..") return "\"" + name + "\" is not a file name";
    for (unsigned char c : name)
        if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return "\"" + name + "\" is not a plain file name";
    if (name.back() == '.' || name.back() == ' ') return "\"" + name + "\" ends with a dot or a blank";
    if (IsDeviceName(name)) return "\"" + name + "\" is the name of a device";
    return std::string();
}


RecordName ParseNameHeader(const std::string& header) {
    RecordName record;
    std::string field0 = SUB::Item(header, 0, "");
    size_t star = field0.find('*');
    record.IsRunFile = star != std::string::npos;
    record.Name = field0.substr(0, star);
    if (record.IsRunFile) record.RunArguments = field0.substr(star + 1);
    record.FileTime = static_cast<uint32_t>(ParseInt64(SUB::Item(header, 1, "0"), 0));
    return record;
}
