/*
 * Checks ExpandPlaceholders against a fake PlaceholderSource whose clock, separators, names,
 * registry and folders are fixed, so every expected string can be written out in full. The fixture
 * fills PlaceholderValues with three install folders and sets ExpandOptions to a backslash suffix
 * with user variables and folders switched on. Each test changes only what it needs, then calls
 * Expand. FixedSource records which run-time folders and full paths it was asked for, so tests can
 * prove that the expander queries the source only when the text names such a placeholder. The last
 * test checks the process-wide values that SetInstallFolders fills, and empties them again
 * afterwards.
 */
#include "folders/placeholders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/date_time.h"

namespace {

// A machine with fixed answers: 7 March 2026, 14:05:09, and folders on C:.
class FixedSource : public PlaceholderSource {
public:
    // Time value of the fixed clock; the day-count test overwrites it before each expansion.
    int64_t now = TimeValueOf(CalendarTime{2026, 3, 7, 14, 5, 9});
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    // Keyed by registry key and value name joined with '|', the form RegistryString builds; a pair
    // that is not present reads as the empty text.
    std::map<std::string, std::string> registry;
    // FolderExists only accepts an exact, case-sensitive whole-string match from this list.
    std::vector<std::string> existingFolders;
    std::map<int, std::string> runTimeFolders;
    // Every number passed to RunTimeFolder, in call order, so a test can check which ones were
    // queried.
    std::vector<int> runTimeFoldersAsked;
    // Every path handed to FullPath, so the dot-resolving test can count the calls.
    std::vector<std::string> fullPathsAsked;

    int64_t Now() override { return now; }
    std::string DateSeparator() override { return dateSeparator; }
    std::string TimeSeparator() override { return timeSeparator; }
    std::string MonthName(int month) override {
        static const char* const names[] = {"January", "February", "March", "April",
                                            "May", "June", "July", "August",
                                            "September", "October", "November", "December"};
        // Month numbers outside 1 to 12 give the empty name instead of indexing past the table.
        return month >= 1 && month <= 12 ? names[month - 1] : "";
    }
    std::string LoggedUserName() override { return "jdoe"; }
    std::string RegisteredOwner() override { return "Jane Doe"; }
    std::string RegisteredOrganization() override { return "Brindle Ltd"; }
    std::string ComputerName() override { return "BUILD01"; }
    std::string UserDomain() override { return "OFFICE"; }
    std::string RegistryString(const std::string& key, const std::string& value) override {
        // For key K and value name V the lookup key is "K|V", matching how tests fill the registry
        // map.
        const auto found = registry.find(key + "|" + value);
        return found == registry.end() ? "" : found->second;
    }
    bool FolderExists(const std::string& path) override {
        for (const std::string& folder : existingFolders)
            if (folder == path) return true;
        return false;
    }
    std::string WindowsFolder() override { return "C:\\Windows"; }
    std::string SystemFolder() override { return "C:\\Windows\\system32"; }
    std::string System16Folder() override { return "C:\\Windows\\system"; }
    std::string TempFolder() override { return "C:\\Temp"; }
    std::string OwnFolder() override { return "D:\\Setup"; }
    std::string OriginFolder() override { return "E:\\Media"; }
    std::string Special(SpecialFolder folder) override {
        // Returns the placeholder's own text under a fixed root, so the output shows which special
        // folder was asked for: <UserDir> gives C:\Special\<UserDir>.
        return std::string("C:\\Special\\") + SpecialFolderPlaceholder(folder);
    }
    std::string RunTimeFolder(int number) override {
        runTimeFoldersAsked.push_back(number);
        // operator[] inserts an empty entry for a number that was not set, so such a folder reads
        // as the empty text.
        return runTimeFolders[number];
    }
    std::string FullPath(const std::string& path) override {
        fullPathsAsked.push_back(path);
        // Wraps the path in a marker so the tests can see exactly which text reached FullPath.
        return "[full " + path + "]";
    }
};

struct Case {
    std::string text;
    std::string expected;
};

class PlaceholdersTest : public testing::Test {
protected:
    // Every test starts with a backslash suffix and with folders and user variables enabled; tests
    // needing other settings change options or values before expanding.
    PlaceholdersTest() {
        values.InstallFolder = "C:\\Prog";
        values.SharedFolder = "C:\\Shared";
        values.AuxiliaryFolder = "C:\\Aux";
        options.FolderSuffix = "\\";
        options.UserVariables = true;
        options.Folders = true;
    }
    std::string Expand(const std::string& text) {
        return ExpandPlaceholders(text, options, values, source);
    }
    void ExpectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Labels any failure with the input text, because all cases share one EXPECT_EQ.
            SCOPED_TRACE(c.text);
            EXPECT_EQ(Expand(c.text), c.expected);
        }
    }

    FixedSource source;
    PlaceholderValues values;
    ExpandOptions options;
};

// The suffix is added only when the folder is followed by something other than the end, a blank, a
// backslash or the delimiter a list opened with. In "x<InstallDir>x" the second x gets the suffix,
// because a letter cannot be a delimiter.
TEST_F(PlaceholdersTest, FolderSuffixRule) {
    const std::vector<Case> cases = {
        // Followed by a file name: folder, suffix, name; any letter case.
        {"<installdir>tool.exe", "C:\\Prog\\tool.exe"},
        {"<INSTALLDIR>tool.exe", "C:\\Prog\\tool.exe"},
        // At the end, or before a blank: the folder alone.
        {"<InstallDir>", "C:\\Prog"},
        {"<InstallDir> x", "C:\\Prog x"},
        // Followed by a backslash: the doubled one is collapsed.
        {"<InstallDir>\\bin\\a.exe", "C:\\Prog\\bin\\a.exe"},
        // In a list, the list's delimiter ends the folder.
        {"|<InstallDir>|<TempDir>|", "|C:\\Prog|C:\\Temp|"},
        {",<WinDir>,<InstallDir>x,", ",C:\\Windows,C:\\Prog\\x,"},
        // A letter or "<" is never a list's delimiter.
        {"x<InstallDir>x", "xC:\\Prog\\x"},
        {"<InstallDir><InstallAuxDir>", "C:\\Prog\\C:\\Aux"},
        // Each occurrence by what follows it.
        {"<InstallDir> <InstallDir>a.exe", "C:\\Prog C:\\Prog\\a.exe"},
        {"<InstallDir>a.exe <InstallDir>", "C:\\Prog\\a.exe C:\\Prog"},
    };
    ExpectAll(cases);
}

// The suffix is inserted exactly as given; an empty suffix joins the folder and the name directly.
TEST_F(PlaceholdersTest, TheSuffixIsTheCallersText) {
    options.FolderSuffix = "/";
    EXPECT_EQ(Expand("<InstallDir>tool.exe"), "C:\\Prog/tool.exe");
    EXPECT_EQ(Expand("<InstallDir>"), "C:\\Prog");
    options.FolderSuffix = "";
    EXPECT_EQ(Expand("<InstallDir>tool.exe"), "C:\\Progtool.exe");
}

// The expected results show that doubled backslashes are collapsed only at a replacement, except
// for the leading pair of a network folder. Text with no replacement keeps its doubled
// backslashes.
TEST_F(PlaceholdersTest, FolderValuesAndTheirCleanUp) {
    // A folder that already ends in "\" doubles it, and the clean-up makes it one again.
    values.InstallFolder = "C:\\Prog\\";
    EXPECT_EQ(Expand("<InstallDir>tool.exe"), "C:\\Prog\\tool.exe");
    // A network folder keeps its leading "\\", in a list as well.
    values.InstallFolder = "\\\\server\\share";
    EXPECT_EQ(Expand("<InstallDir>\\\\a"), "\\\\server\\share\\a");
    EXPECT_EQ(Expand("|<TempDir>\\\\x|<InstallDir>|"), "|C:\\Temp\\x|\\\\server\\share|");
    // Nothing replaced: doubled backslashes the text had stay.
    EXPECT_EQ(Expand("<Unknown>\\\\x"), "<Unknown>\\\\x");
    // An empty folder gives the empty text (and the suffix).
    values.InstallFolder = "";
    EXPECT_EQ(Expand("<InstallDir>"), "");
    // An empty folder still takes the suffix before a name, so the result starts with a backslash.
    EXPECT_EQ(Expand("<InstallDir>a.exe"), "\\a.exe");
}

// When an older folder name appears, the newer install placeholders in the same text are removed
// rather than expanded. In the first case <InstallDir> vanishes and leaves only the backslash
// typed before it. <AbsoluteDir> adds nothing at all, not even the suffix.
TEST_F(PlaceholdersTest, OlderFolderNamesRemoveTheNewerOnes) {
    const std::vector<Case> cases = {
        {"<Application Folder>\\<InstallDir>", "C:\\Prog\\"},
        {"<Application Folder>tool.exe", "C:\\Prog\\tool.exe"},
        {"<Common Folder><InstallCommonDir>", "C:\\Shared\\"},
        {"<Auxiliary Folder> <InstallAuxDir>x", "C:\\Aux x"},
        {"<Windows Directory>|<InstallDir>", "C:\\Windows\\|"},
        // Without an older name the newer ones stay.
        {"<InstallCommonDir>a", "C:\\Shared\\a"},
        {"<AbsoluteDir>C:\\x", "C:\\x"},
    };
    ExpectAll(cases);
}

// With no service files listed, <ServiceDir> falls back to the source's own folder, D:\Setup.
TEST_F(PlaceholdersTest, EveryFolderPlaceholder) {
    values.ServiceFiles = "";
    source.registry = {
        {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
         "Folders|Start Menu",
         "C:\\Menu"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion|ProgramFilesDir",
         "C:\\Program Files"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion|CommonFilesDir",
         "C:\\Program Files\\Common Files"},
        {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
         "Folders|Fonts",
         "C:\\MyFonts"},
    };
    // The fonts path read from the registry is used only if FolderExists finds it.
    source.existingFolders = {"C:\\MyFonts"};
    const std::vector<Case> cases = {
        {"<Windows Directory>", "C:\\Windows"},
        {"<System Directory>", "C:\\Windows\\system32"},
        {"<System16 Directory>", "C:\\Windows\\system"},
        {"<WinDir>", "C:\\Windows"},
        {"<WinSysDir>", "C:\\Windows\\system32"},
        {"<WinSys32Dir>", "C:\\Windows\\system32"},
        {"<WinSys16Dir>", "C:\\Windows\\system"},
        {"<StartMenuDir>", "C:\\Menu"},
        {"<ProgramFilesDir>a", "C:\\Program Files\\a"},
        {"<CommonFilesDir>", "C:\\Program Files\\Common Files"},
        {"<FontDir>", "C:\\MyFonts"},
        {"<SrcDir>", "D:\\Setup"},
        {"<OriginDir>", "E:\\Media"},
        {"<TempDir>", "C:\\Temp"},
        {"<ServiceDir>", "D:\\Setup"},
        {"<UserDir>", "C:\\Special\\<UserDir>"},
        {"<AllUsersDesktopDir>", "C:\\Special\\<AllUsersDesktopDir>"},
        {"<InstallDrive>|<WinDrive>|<WinSysDrive>|<OriginDrive>", "C:\\|C:\\|C:\\|E:\\"},
        {"<InstallDisk>|<WinDisk>|<WinSysDisk>|<OriginDisk>", "C:|C:|C:|E:"},
        // The drive forms take no suffix.
        {"<InstallDrive>x", "C:\\x"},
    };
    ExpectAll(cases);
    // The fonts value names no existing folder: the Windows folder's Fonts.
    source.existingFolders.clear();
    // With no existing folders, <FontDir> falls back to Fonts under WindowsFolder.
    EXPECT_EQ(Expand("<FontDir>"), "C:\\Windows\\Fonts");
    // A missing registry value is the empty text.
    source.registry.clear();
    // The empty value is followed by a blank, so it takes no suffix and only " x" remains.
    EXPECT_EQ(Expand("<ProgramFilesDir> x"), " x");
}

// Goes through every SpecialFolder value below kSpecialFolderCount. Each placeholder must be
// recognised and, when followed by a file name, take the suffix.
TEST_F(PlaceholdersTest, AllSpecialFolders) {
    for (int i = 0; i < kSpecialFolderCount; ++i) {
        const std::string placeholder = SpecialFolderPlaceholder(static_cast<SpecialFolder>(i));
        SCOPED_TRACE(placeholder);
        EXPECT_EQ(Expand(placeholder + "a.txt"), "C:\\Special\\" + placeholder + "\\a.txt");
    }
}

// Run-time folders are looked up by the number in their name, in the order the placeholders occur,
// and the name matches in any letter case.
TEST_F(PlaceholdersTest, RunTimeFoldersAreAskedOnlyWhenNamed) {
    source.runTimeFolders = {{2, "C:\\Tools"}, {8, "C:\\Eight"}};
    EXPECT_EQ(Expand("<RunTimeDir_2>t.exe <runtimedir_8>"), "C:\\Tools\\t.exe C:\\Eight");
    EXPECT_EQ(source.runTimeFoldersAsked, (std::vector<int>{2, 8}));
    source.runTimeFoldersAsked.clear();
    // <RunTimeDir_9> is not recognised at all: it stays as written and the source is never asked
    // for 9.
    EXPECT_EQ(Expand("<InstallDir> <RunTimeDir_9>"), "C:\\Prog <RunTimeDir_9>");
    EXPECT_TRUE(source.runTimeFoldersAsked.empty());
}

// The folder comes from the listed service file whose name follows the placeholder. The names are
// compared in any letter case, so A.EXE matches a.exe.
TEST_F(PlaceholdersTest, ServiceFolderIsTheOneTheTextNames) {
    values.ServiceFiles = "|C:\\Svc\\a.exe|C:\\Other\\b.exe|";
    // With C:\Other the text names the second file.
    EXPECT_EQ(Expand("<ServiceDir>b.exe"), "C:\\Other\\b.exe");
    EXPECT_EQ(Expand("<ServiceDir>A.EXE"), "C:\\Svc\\A.EXE");
    // No file matches: the launcher's folder.
    EXPECT_EQ(Expand("<ServiceDir>c.exe"), "D:\\Setup\\c.exe");
}

// With Folders off, folder placeholders and doubled backslashes stay as written, while system
// values such as <ComputerName> are still expanded.
TEST_F(PlaceholdersTest, FoldersOnlyWithTheFoldersFlag) {
    options.Folders = false;
    EXPECT_EQ(Expand("<InstallDir>\\\\a <ComputerName>"), "<InstallDir>\\\\a BUILD01");
}

// RequiredFreeDiskSpace is in bytes, and <ReqFreeDiskSpaceMB> gives whole megabytes: 5.5 MiB
// becomes 6. The Entered user, company and serial placeholders ask the provider for UserName,
// CompanyName and SerialNum; the other provider placeholders pass their own name.
TEST_F(PlaceholdersTest, SystemAndProviderValues) {
    values.LastExitCode = -3;
    values.RequiredFreeDiskSpace = 5.5 * 1048576;
    values.Provider = [](const std::string& name) { return "{" + name + "}"; };
    const std::vector<Case> cases = {
        {"<LoggedUserName>", "jdoe"},
        {"<UserName>", "Jane Doe"},
        {"<username>/<LOGGEDUSERNAME>", "Jane Doe/jdoe"},
        {"<CompanyName>", "Brindle Ltd"},
        {"<ComputerName>", "BUILD01"},
        {"<CurrentDomainName>", "OFFICE"},
        {"<LastExecutableExitCode>", "-3"},
        {"<ReqFreeDiskSpaceMB> MB", "6 MB"},
        {"<EnteredUserName>", "{UserName}"},
        {"<EnteredCompanyName>", "{CompanyName}"},
        {"<EnteredSerialNum>", "{SerialNum}"},
        {"<EnteredStartProgramMenu>", "{EnteredStartProgramMenu}"},
        {"<VendorCompanyName>", "{VendorCompanyName}"},
        {"<ProjectName>", "{ProjectName}"},
        {"<ProgramDescriptiveName>", "{ProgramDescriptiveName}"},
        {"<ProgramVersion>", "{ProgramVersion}"},
        {"<SelectedLanguage>", "{SelectedLanguage}"},
        {"<UnInstallExePath>", "{UnInstallExePath}"},
        // Unknown names stay as written.
        {"<NoSuchName> <InstallDir", "<NoSuchName> <InstallDir"},
    };
    ExpectAll(cases);
    // Without a provider they are empty.
    values.Provider = nullptr;
    EXPECT_EQ(Expand("[<ProjectName>][<UnInstallExePath>]"), "[][]");
}

// The source's date separator appears only in code #, which also spells out the month. Code 7 uses
// the time separator for its time part. The numeric dates always use hyphens, whatever the source
// says.
TEST_F(PlaceholdersTest, DateCodesOnAFixedClock) {
    source.dateSeparator = ".";
    source.timeSeparator = "h";
    const std::vector<Case> cases = {
        {"<Date=#>", "07.March.2026"},
        {"<Date=0>", "9562"},
        {"<Date=1>", "07-03-26"},
        {"<Date=2>", "03-07-26"},
        {"<Date=3>", "26-03-07"},
        {"<Date=4>", "07-03-2026"},
        {"<Date=5>", "03-07-2026"},
        {"<Date=6>", "2026-03-07"},
        {"<Date=7>", "2026-03-07 14h05h09"},
        {"log_<date=6>.txt", "log_2026-03-07.txt"},
        // Other codes, or no ">" right after the code, leave the text as it is.
        {"<Date=9>", "<Date=9>"},
        {"<Date=>", "<Date=>"},
        {"<Date=6", "<Date=6"},
        {"<Date=6 x>", "<Date=6 x>"},
        // Only the first one counts, even when it is not valid.
        {"<Date=1> <Date=6>", "07-03-26 <Date=6>"},
        {"<Date=9> <Date=6>", "<Date=9> <Date=6>"},
    };
    ExpectAll(cases);
}

// The hour within a day does not change the count. Times before the reference day count backwards
// with truncation, so half a day before it still gives 0.
TEST_F(PlaceholdersTest, DayCountAroundTheYear2000) {
    const std::vector<std::pair<CalendarTime, std::string>> cases = {
        {{2000, 1, 1, 0, 0, 0}, "0"},
        {{2000, 1, 1, 23, 59, 59}, "0"},
        {{2000, 1, 2, 0, 0, 0}, "1"},
        // Before 2000 the count is the distance back, truncated.
        {{1999, 12, 31, 12, 0, 0}, "0"},
        {{1999, 12, 30, 12, 0, 0}, "1"},
    };
    for (const auto& [time, expected] : cases) {
        // The clock is moved for each case, and only <Date=0> is expanded against it.
        source.now = TimeValueOf(time);
        EXPECT_EQ(Expand("<Date=0>"), expected);
    }
}

TEST_F(PlaceholdersTest, UserVariables) {
    // Variables is a '|'-delimited list of <name>=value entries, matched in any letter case; an
    // entry with nothing after '=' expands to the empty text.
    values.Variables = "|<Product>=Vellum|<Ver>=2.1|<Empty>=|";
    const std::vector<Case> cases = {
        {"<Product> <ver>", "Vellum 2.1"},
        {"<<Product>>", "Vellum>"},
        {"<Empty>x", "x"},
        {"<Missing>-<Product>", "<Missing>-Vellum"},
        {"a<b <Product>", "a<b <Product>"},
        {"<Product", "<Product"},
    };
    ExpectAll(cases);
    // With UserVariables off, variable placeholders are left as written.
    options.UserVariables = false;
    EXPECT_EQ(Expand("<Product>"), "<Product>");
}

// Expansion is a single pass over the input. Inserted values are copied verbatim, so no
// placeholder inside a value, or formed by a value joined to the text after it, is expanded. The
// provider's "<Date=6>" also does not count as the first date code, so the text's own <Date=1>
// still expands.
TEST_F(PlaceholdersTest, AValueIsNeverExpandedAgain) {
    values.InstallFolder = "C:\\<InstallDir>";
    values.Variables = "|<Name>=<ComputerName>|";
    values.Provider = [](const std::string&) { return "<Date=6>"; };
    EXPECT_EQ(Expand("<InstallDir>"), "C:\\<InstallDir>");
    EXPECT_EQ(Expand("<Name>"), "<ComputerName>");
    EXPECT_EQ(Expand("<ProjectName> <Date=1>"), "<Date=6> 07-03-26");
    // A placeholder put together from a value and the text around it is not one either.
    values.Variables = "|<Half>=<Temp|";
    EXPECT_EQ(Expand("<Half>Dir>"), "<TempDir>");
}

// With ResolveDots, only text containing ".." is handed to FullPath, after expansion. In a '|'
// list each item is resolved separately and the delimiters are kept.
TEST_F(PlaceholdersTest, ResolvingDots) {
    options.ResolveDots = true;
    // Without "<" only the dots are looked at.
    EXPECT_EQ(Expand("C:\\a\\..\\b"), "[full C:\\a\\..\\b]");
    EXPECT_EQ(Expand("C:\\a\\b"), "C:\\a\\b");
    EXPECT_EQ(Expand("<InstallDir>..\\x"), "[full C:\\Prog\\..\\x]");
    // A list: each item with dots.
    EXPECT_EQ(Expand("|a\\..\\b|c|..\\d|"), "|[full a\\..\\b]|c|[full ..\\d]|");
    options.ResolveDots = false;
    EXPECT_EQ(Expand("C:\\a\\..\\b"), "C:\\a\\..\\b");
    // The four calls are the two single paths with dots and the two list items with dots; the call
    // with ResolveDots off adds none.
    EXPECT_EQ(source.fullPathsAsked.size(), 4u);
}

// A text with no placeholders passes through untouched, doubled backslashes included, and empty
// input gives empty output.
TEST_F(PlaceholdersTest, ATextWithoutPlaceholdersIsUnchanged) {
    EXPECT_EQ(Expand("C:\\\\Prog\\tool.exe"), "C:\\\\Prog\\tool.exe");
    EXPECT_EQ(Expand(""), "");
}

// SetInstallFolders writes process-wide values, so the test empties them at the end to leave other
// tests unaffected.
TEST(InstallFoldersTest, SetInstallFoldersFillsTheProcessValues) {
    SetInstallFolders("C:\\A", "C:\\B", "C:\\C");
    const PlaceholderValues& values = ProcessPlaceholderValues();
    EXPECT_EQ(values.InstallFolder, "C:\\A");
    EXPECT_EQ(values.SharedFolder, "C:\\B");
    EXPECT_EQ(values.AuxiliaryFolder, "C:\\C");
    SetInstallFolders("", "", "");
}

}  // namespace
