// The language of the real launcher.exe follows the user's locale. Wine takes the thread
// locale from the Unix locale a process starts with (LC_ALL serves even where the system has
// no locale files for it), so each run starts in a Unix process of its own with LC_ALL set; the
// work copy that the agent file starts inherits it. The work copy keeps its main window,
// whose caption is the chosen section's text s0.
#include <windows.h>

#include <gtest/gtest.h>

#include "message_window.h"
#include "package/package_writer.h"
#include "polling.h"
#include "test_support.h"

namespace {

const char kCopyClass[] = ".AutoUpdate.X_agent";

std::string MainWindowCaption() {
    char caption[128] = {};
    GetWindowTextA(FindWindowA(kCopyClass, nullptr), caption, sizeof caption);
    return caption;
}

bool CopyWindowGone() {
    return WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; });
}

// No work copy from an earlier or failed run stays behind.
class LauncherLanguage : public testing::Test {
protected:
    void SetUp() override { TerminateWindowOwners(kCopyClass); }
    void TearDown() override { TerminateWindowOwners(kCopyClass); }
    TestFolder folder;
};

}  // namespace

TEST_F(LauncherLanguage, SectionFollowsTheUsersLocale) {
    PackageLayout layout;
    layout.IsUpdateAgent = 1;
    layout.AgentRecord = "|http://127.0.0.1/updates|upd.ini|agent.exe|token|0|";
    layout.LanguageTable = "\x02\x01" "English\x01" "Charset=0\x01" "s0=Sample Setup\x01\x02"
                           "\x01" "German\x01" "Charset=0\x01" "s0=Beispiel Installation\x01\x02";
    layout.Files.push_back({"readme.txt", "", "agent package", 0, false, ""});
    std::string agent = folder.File("agent.exe");
    WriteLauncherWithPackage(layout, agent);

    struct {
        const char* locale;
        const char* caption;
    } cases[] = {
        {"de_DE.UTF-8", "Beispiel Installation"},
        {"en_US.UTF-8", "Sample Setup"},
        {"fr_FR.UTF-8", "Sample Setup"},  // no French section: English is the fallback
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(StartInOwnWineProcess(agent, "", {std::string("LC_ALL=") + c.locale}));
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) != nullptr; }));
        // The caption is set at creation; a window found is a window with its caption.
        EXPECT_EQ(MainWindowCaption(), c.caption);
        RunAndCapture(agent, "/STOP=0");
        ASSERT_TRUE(CopyWindowGone());
        ASSERT_TRUE(WaitUntil([&] { return !FileExists(folder.File("X_agent.exe")); }, 20000))
            << "the work copy deletes itself before the next run makes it again";
    }
}
