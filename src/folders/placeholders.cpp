#include "folders/placeholders.h"

#include <cstdlib>
#include <iterator>
#include <utility>

#include "foundation/date_time.h"
#include "foundation/function_ref.h"
#include "foundation/path_utils.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

PlaceholderValues placeholderValues;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The text being expanded. Every byte a replacement inserts is marked, and a search never
// matches across a marked byte, so a value that itself holds "<...>" stays as it came. The
// marks are one byte each in a string (kInserted or not), which edits like the text.
class Expansion {
public:
    explicit Expansion(std::string text) : text_(std::move(text)), inserted_(text_.size(), kOwn) {}

    const std::string& Text() const { return text_; }

    // Position of the first occurrence (any case) at or after from that lies wholly in the
    // caller's own text; npos when there is none.
    size_t Find(const std::string& needle, size_t from = 0) const {
        if (needle.empty() || text_.size() < needle.size()) return std::string::npos;
        for (size_t at = from; at + needle.size() <= text_.size(); ++at) {
            size_t i = 0;
            while (i < needle.size() && inserted_[at + i] == kOwn &&
                   UpperAscii(text_[at + i]) == UpperAscii(needle[i]))
                ++i;
            if (i == needle.size()) return at;
        }
        return std::string::npos;
    }
    bool Contains(const std::string& needle) const { return Find(needle) != std::string::npos; }

    void Replace(size_t at, size_t length, const std::string& value) {
        text_.replace(at, length, value);
        inserted_.replace(at, length, value.size(), kInserted);
    }

    // Every occurrence, left to right, by what valueAt gives for its position.
    void ReplaceEach(const std::string& placeholder, FunctionRef<std::string(size_t)> valueAt) {
        for (size_t at = Find(placeholder); at != std::string::npos;) {
            const std::string value = valueAt(at);
            Replace(at, placeholder.size(), value);
            at = Find(placeholder, at + value.size());
        }
    }

    // Every occurrence by value(), which is asked only when the placeholder occurs.
    void ReplacePlain(const std::string& placeholder, FunctionRef<std::string()> value) {
        if (!Contains(placeholder)) return;
        const std::string text = value();
        ReplaceEach(placeholder, [&](size_t) { return text; });
    }

private:
    static constexpr char kOwn = 0, kInserted = 1;
    std::string text_;
    std::string inserted_;
};

// Whether the text is a self-delimited list whose delimiter could be c: a delimiter is never
// "<", a letter or the path separator.
bool IsListWithDelimiter(const std::string& text, char c) {
    return text.size() >= 2 && text.front() == c && text.back() == c && c != '<' && c != '\\' &&
           !IsAsciiLetter(c);
}

// A folder joined to what follows it: the suffix goes between, unless the placeholder ends
// the text or is followed by a blank or by the delimiter of a list. Decided for each
// occurrence, so "<InstallDir> <InstallDir>x" joins the second one only.
void ReplaceFolder(Expansion& text, const std::string& placeholder, const std::string& suffix,
                   FunctionRef<std::string()> value) {
    if (!text.Contains(placeholder)) return;
    const std::string folder = value();
    const std::string& whole = text.Text();
    const char listDelimiter = whole.empty() ? '\0' : whole.front();
    const bool isList = IsListWithDelimiter(whole, listDelimiter);
    text.ReplaceEach(placeholder, [&](size_t at) {
        const size_t next = at + placeholder.size();
        const std::string& current = text.Text();
        const bool bare = next >= current.size() || current[next] == ' ' ||
                          (isList && current[next] == listDelimiter);
        return bare ? folder : folder + suffix;
    });
}

// Step by step through the text: each "<...>" token that names a variable becomes its value.
void ReplaceUserVariables(Expansion& text, const std::string& variables) {
    size_t at = text.Find("<");
    while (at != std::string::npos) {
        const size_t close = text.Find(">", at + 1);
        if (close == std::string::npos) return;
        const std::string token = text.Text().substr(at, close - at + 1);
        size_t first = 0;
        size_t last = token.size();
        while (first < last && token[first] == '<') ++first;
        while (last > first && token[last - 1] == '>') --last;
        const std::string key = "<" + token.substr(first, last - first) + ">";
        const std::string missing(1, '\0');
        const std::string value = SUB::Value(variables, key, missing, "");
        if (value == missing) {
            at = text.Find("<", close + 1);
            continue;
        }
        text.Replace(at, token.size(), value);
        at = text.Find("<", at + value.size());
    }
}

std::string TwoDigits(int value) {
    return IntZeroPad(value % 100, 2);
}

// The date of a "<Date=c>" code; false for a code that has none.
bool DateForCode(char code, PlaceholderSource& source, std::string& date) {
    const int64_t now = source.Now();
    const CalendarTime t = CalendarOf(now);
    const std::string yyyy = IntZeroPad(t.year, 4);
    const std::string mm = TwoDigits(t.month);
    const std::string dd = TwoDigits(t.day);
    const std::string yy = TwoDigits(t.year);
    switch (code) {
    case '#': {
        const std::string separator = source.DateSeparator();
        date = dd + separator + source.MonthName(t.month) + separator + yyyy;
        return true;
    }
    case '0': {
        const int64_t since2000 = now - TimeValueOf(CalendarTime{2000, 1, 1, 0, 0, 0});
        date = IntText(std::llabs(since2000) / kSecondsPerDay);
        return true;
    }
    case '1': date = dd + "-" + mm + "-" + yy; return true;
    case '2': date = mm + "-" + dd + "-" + yy; return true;
    case '3': date = yy + "-" + mm + "-" + dd; return true;
    case '4': date = dd + "-" + mm + "-" + yyyy; return true;
    case '5': date = mm + "-" + dd + "-" + yyyy; return true;
    case '6': date = yyyy + "-" + mm + "-" + dd; return true;
    case '7': {
        const std::string separator = source.TimeSeparator();
        date = yyyy + "-" + mm + "-" + dd + " " + TwoDigits(t.hour) + separator +
               TwoDigits(t.minute) + separator + TwoDigits(t.second);
        return true;
    }
    default: return false;
    }
}

// Only the first "<Date=" counts, and only written whole: code and ">" right after it.
void ReplaceDate(Expansion& text, PlaceholderSource& source) {
    const std::string opening = "<Date=";
    const size_t at = text.Find(opening);
    if (at == std::string::npos) return;
    const size_t code = at + opening.size();
    const size_t close = text.Find(">", code + 1);
    if (close != code + 1) return;
    std::string date;
    if (DateForCode(text.Text()[code], source, date)) text.Replace(at, opening.size() + 2, date);
}

void ReplaceSystemValues(Expansion& text, const PlaceholderValues& values,
                         PlaceholderSource& source) {
    text.ReplacePlain("<LoggedUserName>", [&] { return source.LoggedUserName(); });
    text.ReplacePlain("<UserName>", [&] { return source.RegisteredOwner(); });
    text.ReplacePlain("<CompanyName>", [&] { return source.RegisteredOrganization(); });
    text.ReplacePlain("<ComputerName>", [&] { return source.ComputerName(); });
    text.ReplacePlain("<CurrentDomainName>", [&] { return source.UserDomain(); });
    text.ReplacePlain("<LastExecutableExitCode>", [&] { return IntText(values.LastExitCode); });
    text.ReplacePlain("<ReqFreeDiskSpaceMB>",
                      [&] { return FloatText(0, values.RequiredFreeDiskSpace / 1048576.0); });

    static const std::pair<const char*, const char*> provided[] = {
        {"<EnteredUserName>", "UserName"},
        {"<EnteredCompanyName>", "CompanyName"},
        {"<EnteredSerialNum>", "SerialNum"},
        {"<EnteredStartProgramMenu>", "EnteredStartProgramMenu"},
        {"<VendorCompanyName>", "VendorCompanyName"},
        {"<ProjectName>", "ProjectName"},
        {"<ProgramDescriptiveName>", "ProgramDescriptiveName"},
        {"<ProgramVersion>", "ProgramVersion"},
        {"<SelectedLanguage>", "SelectedLanguage"},
    };
    // Entries, not structured bindings: a lambda may not capture a binding before C++20 compilers
    // all allow it (clang 14, which builds the fuzzer, does not).
    for (const auto& entry : provided)
        text.ReplacePlain(entry.first, [&] { return values.Provider ? values.Provider(entry.second) : ""; });
}

// The folder of the first service file whose path the text names once "<ServiceDir>" stands
// for that file's folder; the launcher's own folder when none does.
std::string ServiceFolder(const std::string& text, const PlaceholderValues& values,
                          PlaceholderSource& source) {
    const int count = SUB::ItemCount(values.ServiceFiles);
    for (int i = 0; i < count; ++i) {
        const std::string path = SUB::Item(values.ServiceFiles, i);
        if (path.empty()) continue;
        const std::string folder = FolderOf(path);
        const std::string candidate = ReplaceAllCI(text, "<ServiceDir>", folder);
        if (PosCI(CleanPath(path, false), CleanPath(candidate, false)) > 0)
            return WithSeparator(folder, false);
    }
    return source.OwnFolder();
}

std::string FirstCharacters(const std::string& folder, size_t count) {
    return folder.substr(0, count);
}

void ReplaceFolders(Expansion& text, const std::string& systemStage, const std::string& suffix,
                    const PlaceholderValues& values, PlaceholderSource& source) {
    const auto folder = [&](const std::string& placeholder, auto value) {
        ReplaceFolder(text, placeholder, suffix, value);
    };
    const auto removed = [&](const std::string& placeholder) {
        text.ReplacePlain(placeholder, [] { return std::string(); });
    };

    text.ReplacePlain("<UnInstallExePath>",
                      [&] { return values.Provider ? values.Provider("UnInstallExePath") : ""; });
    if (text.Contains("<RunTimeDir_")) {
        for (int number = 1; number <= 8; ++number)
            folder("<RunTimeDir_" + IntText(number) + ">",
                   [&] { return source.RunTimeFolder(number); });
    }
    folder("<Application Folder>", [&] { return values.InstallFolder; });
    folder("<Common Folder>", [&] { return values.SharedFolder; });
    folder("<Auxiliary Folder>", [&] { return values.AuxiliaryFolder; });
    folder("<Windows Directory>", [&] { return source.WindowsFolder(); });
    folder("<System Directory>", [&] { return source.SystemFolder(); });
    folder("<System16 Directory>", [&] { return source.System16Folder(); });
    // A text written with the older names carries the newer ones only by mistake.
    for (const char* newer : {"<InstallDir>", "<InstallCommonDir>", "<InstallAuxDir>"})
        if (text.Text() != systemStage) removed(newer);
    removed("<AbsoluteDir>");
    folder("<InstallDir>", [&] { return values.InstallFolder; });
    folder("<InstallCommonDir>", [&] { return values.SharedFolder; });
    folder("<InstallAuxDir>", [&] { return values.AuxiliaryFolder; });
    folder("<WinDir>", [&] { return source.WindowsFolder(); });
    folder("<WinSysDir>", [&] { return source.SystemFolder(); });
    folder("<WinSys32Dir>", [&] { return source.SystemFolder(); });
    folder("<WinSys16Dir>", [&] { return source.System16Folder(); });

    static const char* const drives[] = {"Install", "Win", "WinSys", "Origin"};
    const auto driveFolder = [&](size_t drive) -> std::string {
        switch (drive) {
        case 0: return values.InstallFolder;
        case 1: return source.WindowsFolder();
        case 2: return source.SystemFolder();
        default: return source.OriginFolder();
        }
    };
    for (size_t drive = 0; drive < std::size(drives); ++drive)
        text.ReplacePlain(std::string("<") + drives[drive] + "Drive>", [&] { return FirstCharacters(driveFolder(drive), 3); });
    for (size_t drive = 0; drive < std::size(drives); ++drive)
        text.ReplacePlain(std::string("<") + drives[drive] + "Disk>", [&] { return FirstCharacters(driveFolder(drive), 2); });

    const std::string shellFolders =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const std::string currentVersion =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    folder("<StartMenuDir>", [&] { return source.RegistryString(shellFolders, "Start Menu"); });
    folder("<ProgramFilesDir>",
           [&] { return source.RegistryString(currentVersion, "ProgramFilesDir"); });
    folder("<CommonFilesDir>",
           [&] { return source.RegistryString(currentVersion, "CommonFilesDir"); });
    folder("<FontDir>", [&] {
        const std::string fonts = source.RegistryString(shellFolders, "Fonts");
        return source.FolderExists(fonts) ? fonts : source.WindowsFolder() + "\\Fonts";
    });
    folder("<SrcDir>", [&] { return source.OwnFolder(); });
    folder("<OriginDir>", [&] { return source.OriginFolder(); });
    folder("<TempDir>", [&] { return source.TempFolder(); });
    folder("<ServiceDir>", [&] { return ServiceFolder(text.Text(), values, source); });
    for (int i = 0; i < kSpecialFolderCount; ++i) {
        const auto special = static_cast<SpecialFolder>(i);
        folder(SpecialFolderPlaceholder(special), [&] { return source.Special(special); });
    }
}

// Doubled "\" collapsed; in a list each item on its own, so an item that is a network path
// keeps its leading "\\".
std::string CleanExpandedPath(const std::string& text) {
    if (!IsListWithDelimiter(text, text.empty() ? '\0' : text.front()))
        return CleanPath(text, false);
    const char delimiter = text.front();
    std::string result(1, delimiter);
    size_t start = 1;
    for (size_t end = text.find(delimiter, start); end != std::string::npos;
         end = text.find(delimiter, start)) {
        result += CleanPath(text.substr(start, end - start), false) + delimiter;
        start = end + 1;
    }
    return result;
}

bool HasDots(const std::string& text) {
    return Pos("\\..", text) > 0 || Pos("..\\", text) > 0;
}

std::string ResolveDots(const std::string& text, PlaceholderSource& source) {
    if (!HasDots(text)) return text;
    if (text[0] != ',' && text[0] != '|') return source.FullPath(text);
    std::string list = text;
    const int count = SUB::ItemCount(list);
    for (int i = 0; i < count; ++i) {
        const std::string item = SUB::Item(list, i);
        if (HasDots(item)) list = SUB::SetItem(list, i, source.FullPath(item));
    }
    return list;
}

}  // namespace

PlaceholderValues& ProcessPlaceholderValues() {
    return placeholderValues;
}

void SetInstallFolders(const std::string& installFolder, const std::string& sharedFolder,
                       const std::string& auxiliaryFolder) {
    placeholderValues.InstallFolder = installFolder;
    placeholderValues.SharedFolder = sharedFolder;
    placeholderValues.AuxiliaryFolder = auxiliaryFolder;
}

std::string ExpandPlaceholders(const std::string& text, const ExpandOptions& options,
                               const PlaceholderValues& values, PlaceholderSource& source) {
    std::string result = text;
    if (text.find('<') != std::string::npos) {
        Expansion expansion(text);
        if (options.UserVariables) ReplaceUserVariables(expansion, values.Variables);
        ReplaceDate(expansion, source);
        ReplaceSystemValues(expansion, values, source);
        result = expansion.Text();
        if (options.Folders) {
            ReplaceFolders(expansion, result, options.FolderSuffix, values, source);
            if (expansion.Text() != result) result = CleanExpandedPath(expansion.Text());
        }
    }
    return options.ResolveDots ? ResolveDots(result, source) : result;
}
