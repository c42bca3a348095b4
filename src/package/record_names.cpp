#include "package/record_names.h"

#include <cstdio>

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

std::string CheckRecordName(const std::string& name) {
    if (name.empty()) return "a file name is empty";
    if (name == "." || name == "..") return "\"" + name + "\" is not a file name";
    for (unsigned char c : name)
        if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return "\"" + name + "\" is not a plain file name";
    if (name.back() == '.' || name.back() == ' ') return "\"" + name + "\" ends with a dot or a blank";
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
