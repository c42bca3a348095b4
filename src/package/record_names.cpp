#include "package/record_names.h"

#include <cstdio>
#include <ctime>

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

uint32_t PackFileTime(int year, int month, int day, int hour, int minute, int second) {
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return date << 16 | time;
}

FileTimeParts UnpackFileTime(uint32_t packed) {
    int date = static_cast<int>(packed >> 16), time = static_cast<int>(packed & 0xFFFF);
    return {1980 + (date >> 9), (date >> 5) & 15, date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2};
}

int64_t PackedFileTimeToUnix(uint32_t packed) {
    FileTimeParts parts = UnpackFileTime(packed);
    std::tm calendar{};
    calendar.tm_year = parts.Year - 1900;
    calendar.tm_mon = parts.Month - 1;
    calendar.tm_mday = parts.Day;
    calendar.tm_hour = parts.Hour;
    calendar.tm_min = parts.Minute;
    calendar.tm_sec = parts.Second;
    calendar.tm_isdst = -1;
    if (calendar.tm_mon < 0 || calendar.tm_mon > 11 || calendar.tm_mday == 0 || calendar.tm_hour > 23 ||
        calendar.tm_min > 59)
        return -1;
    std::time_t seconds = std::mktime(&calendar);
    return seconds == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(seconds);
}

std::string FileTimeText(uint32_t packed) {
    if (packed == 0) return "-";
    FileTimeParts t = UnpackFileTime(packed);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                  t.Second);
    return text;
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
