// The main job's sample setup end to end: vpack.exe packs the sample product with the options
// the main job uses, and the setup installs it through the reference engine.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine_instructions.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/ini_file_win32.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_find_win32.h"
#include "support/file_text.h"
#include "test_support.h"

namespace {

std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The samples folder of the sources.
const std::string kSamples = WindowsPath(SAMPLES_DIR);

// The target folder is gone before the test and after it, on every path.
class InstalledProduct {
public:
    explicit InstalledProduct(std::string folder) : folder_(std::move(folder)) { DeleteFolderTree(folder_, true); }
    ~InstalledProduct() { DeleteFolderTree(folder_, true); }
    InstalledProduct(const InstalledProduct&) = delete;
    InstalledProduct& operator=(const InstalledProduct&) = delete;
    std::string File(const std::string& name) const { return folder_ + "\\" + name; }

private:
    std::string folder_;
};

std::string Expanded(const std::string& text) {
    char buffer[MAX_PATH * 4];
    DWORD length = ExpandEnvironmentStringsA(text.c_str(), buffer, sizeof buffer);
    return length > 0 && length <= sizeof buffer ? std::string(buffer) : text;
}

// A value as an INI reader returns it: one pair of double quotes around it goes (they keep its
// blanks in the file).
std::string AsRead(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value.substr(1, value.size() - 2) : value;
}

// Lines "key=value" of the engine's report; keys repeat (Installed).
std::multimap<std::string, std::string> ReportLines(const std::string& text) {
    std::multimap<std::string, std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        size_t equals = line.find('=');
        if (equals != std::string::npos) lines.emplace(line.substr(0, equals), line.substr(equals + 1));
        start = end + 1;
    }
    return lines;
}

std::string One(const std::multimap<std::string, std::string>& lines, const std::string& key) {
    auto found = lines.find(key);
    return found == lines.end() ? "(none)" : found->second;
}

// The vpack options of the sample setup, each in quotes.
std::string SampleBuildOptions() {
    std::string text = FileText(kSamples + "\\build-options.txt"), options;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        if (!line.empty() && line[0] != '#') options += " \"" + line + "\"";
        start = end + 1;
    }
    return options;
}

// The sample product as the main job stages it: the sample files and the built programs.
void StageProduct(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const UniqueFind search = FindFirst(kSamples + "\\product\\*", found);
    if (!search) FAIL() << "no sample product in " << kSamples;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::string name = found.cFileName;
        EXPECT_TRUE(CopyFileA((kSamples + "\\product\\" + name).c_str(), (folder + "\\" + name).c_str(), FALSE));
    } while (FindNextFileA(search.get(), &found));
    for (const char* program : {"Engine.exe", "SampleApp.exe"})
        ASSERT_TRUE(CopyFileA(BuiltProgram(program).c_str(), (folder + "\\" + program).c_str(), FALSE)) << program;
}

}  // namespace

TEST(MainJobSetup, InstallsTheSampleProductAndCleansUp) {
    EngineInstructions instructions;
    ASSERT_EQ(ParseEngineInstructions(FileText(kSamples + "\\product\\Engine.ini"), instructions), "");
    ASSERT_FALSE(instructions.AgentFile.empty());
    InstalledProduct product(Expanded(instructions.TargetFolder));

    TestFolder staged, output;
    ASSERT_NO_FATAL_FAILURE(StageProduct(staged.Path()));
    std::string setup = output.File("setup.exe");
    ProcessResult packed = RunAndCapture(BuiltProgram("vpack.exe"),
                                         "build --stub \"" + LauncherPath() + "\" --output \"" + setup +
                                             "\" --languages \"" + kSamples + "\\languages.ini\"" +
                                             SampleBuildOptions() + " \"" + staged.Path() + "\"");
    ASSERT_EQ(packed.ExitCode, 0u) << packed.Output;

    ProcessResult run = RunAndCapture(setup, "", 90000);
    ASSERT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 0u) << "the sample's instructions end the engine with 0\n" << run.Output;

    auto report = ReportLines(FileText(product.File("engine-report.txt")));
    ASSERT_FALSE(report.empty()) << "no engine report\n" << run.Output;
    EXPECT_EQ(One(report, "Error"), "(none)");
    EXPECT_EQ(One(report, "ExitCode"), "0");
    // The launcher made the completion atom before the start, and the engine removed it.
    EXPECT_EQ(One(report, "AtomAtStart"), "1");
    EXPECT_EQ(One(report, "AtomRemoved"), "1");

    // The engine ran from a work folder below the temporary folder, and that folder is gone.
    std::string commandLine = One(report, "CommandLine");
    std::string tag = One(report, "ThreadTag");
    size_t engineAt = commandLine.find("\\Engine.exe\" ");
    ASSERT_TRUE(engineAt != std::string::npos && commandLine[0] == '"') << commandLine;
    std::string workFolder = commandLine.substr(1, engineAt - 1);
    EXPECT_TRUE(StartsWith(TempFolder(true) + "SETUP_", workFolder, true)) << workFolder;
    EXPECT_EQ(commandLine.substr(engineAt), "\\Engine.exe\" /TH_ID=" + tag + " /OriginExe=\"" + setup + "\"");
    EXPECT_FALSE(FolderExists(workFolder)) << workFolder;

    // Each file of the instructions installed byte for byte, then the agent and its settings.
    std::vector<std::string> installed;
    for (auto [it, end] = report.equal_range("Installed"); it != end; ++it) installed.push_back(it->second);
    std::vector<std::string> expected;
    for (const std::string& name : instructions.Files) {
        expected.push_back(product.File(name));
        std::string packedFile = FileText(staged.File(name));
        EXPECT_FALSE(packedFile.empty()) << name;
        EXPECT_TRUE(FileText(product.File(name)) == packedFile) << name << " differs from the packed file";
    }
    expected.push_back(product.File(instructions.AgentFile));
    EXPECT_EQ(installed, expected);
    // The agent is the launcher's copy that extraction wrote: the setup's executable image.
    std::string agent = FileText(product.File(instructions.AgentFile)), setupImage = FileText(setup);
    ASSERT_GT(agent.size(), 256u);
    EXPECT_EQ(agent.substr(0, 248), setupImage.substr(0, 248));
    std::string settings = product.File(instructions.AgentSettingsFile);
    ASSERT_FALSE(instructions.AgentSettings.empty());
    for (const auto& [section, values] : instructions.AgentSettings)
        for (const auto& [key, value] : values)
            EXPECT_EQ(ReadIniString(settings, section, key, "(none)"), AsRead(Expanded(value))) << key;
}
