// The real launcher.exe, with a package appended by the writer, finds its own package.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/binary_file.h"
#include "foundation/text_utils.h"
#include "foundation/unique_handle_win32.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"
#include "message_box_reader.h"
#include "test_support.h"

namespace {

PackageLayout SampleLayout() {
    PackageLayout layout;
    // The stub is the real launcher's bytes; EXPECT_TRUE lets the layout be built even when the
    // read fails, so a missing launcher shows up as a recorded failure plus whatever the later
    // steps then report.
    EXPECT_TRUE(ReadWholeFile(LauncherPath(), layout.Stub)) << LauncherPath();
    layout.LanguageTable = "\x02\x01" "English\x01s0=Sample Setup\x01\x02";
    layout.AgentRecord = "|http://127.0.0.1/upd|upd.ini|agent.exe|" + ScrambleToken("ID-1") + "|0|";
    layout.Options = kOptConfirmTempDrive | kOptShowActivityBar;
    // Only Engine.exe is flagged as the program to start, with "/x" as its arguments and a packed
    // file time; readme.txt carries 5000 bytes and no time.
    layout.Files.push_back({"Engine.exe", "", "engine bytes", PackFileTime(2024, 3, 7, 10, 20, 30), true, "/x"});
    layout.Files.push_back({"readme.txt", "", std::string(5000, 'r'), 0, false, ""});
    return layout;
}

// The launcher's trace lines begin with its process id.
void ExpectTraced(const ProcessResult& run, const std::string& text) {
    // The process id is written as text with IntText, then a space, then the expected text, which
    // may sit anywhere in the captured output.
    std::string line = IntText(run.ProcessId) + " " + text;
    EXPECT_NE(run.Output.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << run.Output;
}

void AppendBytes(const std::string& path, size_t count) {
    // The file is opened for appending only, without sharing, and must already exist.
    UniqueHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE);
    std::string junk(count, 'j');
    DWORD written = 0;
    WriteFile(file.Get(), junk.data(), static_cast<DWORD>(junk.size()), &written, nullptr);
    // The handle is closed here so the file is free when the launcher runs on it next.
    file.Reset();
    ASSERT_EQ(written, count);
}

}  // namespace

TEST(LauncherOwnPackage, FindsItsPackageAndStillDoesWithDataAppended) {
    TestFolder folder;
    std::string setup = folder.File("setup.exe");
    ASSERT_EQ(WritePackage(SampleLayout(), setup), "");

    // The first pass runs the file as written; the second appends 5000 bytes once before running,
    // and both passes expect the same answer and the same trace lines.
    for (size_t appended : {size_t{0}, size_t{5000}}) {
        SCOPED_TRACE("appended bytes: " + std::to_string(appended));
        if (appended) AppendBytes(setup, appended);
        // The package asks to confirm the temporary drive; the user says No.
        BoxView question;
        // The launcher's confirm box is answered with No, and its contents are kept in question
        // for the checks below.
        ProcessResult run = RunAnsweringBox(setup, "", "&No", question);
        ASSERT_TRUE(run.Started);
        EXPECT_EQ(question.Caption, "Confirm");
        EXPECT_EQ(question.Plain.find("CONFIRM\r\n\r\nVellum will extract files to your Temp Drive ("), 0u)
            << question.Plain;
        EXPECT_EQ(run.ExitCode, 0u);
        ExpectTraced(run, "Trailer Signature=0x4A3B2C1D");
        ExpectTraced(run, "Trailer FileCount=2");
        ExpectTraced(run, "Trailer HeaderBlockCount=2");
        // The value 9 is the two options set in SampleLayout combined, and the trace names both of
        // them.
        ExpectTraced(run, "Trailer Options=9 (ConfirmTempDrive ShowActivityBar)");
        ExpectTraced(run, "LanguageTable sections=1 (English)");
        // The expected text stops before the scrambled token, so the token's form is not checked.
        ExpectTraced(run, "AgentRecord=|http://127.0.0.1/upd|upd.ini|agent.exe|");
        ExpectTraced(run, "==== STUB START ====> ");
        ExpectTraced(run, "==== STUB END ====> ");
    }
}

TEST(LauncherOwnPackage, BareLauncherReportsNoPackage) {
    // Without a package nothing passes the checksum: the user is told the setup file is damaged.
    BoxView error;
    ProcessResult run = RunAnsweringBox(LauncherPath(), "", "&OK", error);
    EXPECT_EQ(error.Caption, "Error");
    EXPECT_NE(error.Plain.find("Bad CRC!"), std::string::npos) << error.Plain;
    ASSERT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectTraced(run, "No package signature");
}

TEST(RequiredSpace, FollowsTheClusterSizeOfTheDrive) {
    TestFolder folder;
    PackageLayout layout = SampleLayout();
    std::string setup = folder.File("setup.exe");
    ASSERT_EQ(WritePackage(layout, setup), "");
    TGFileInfo info = TGFileInfo::Create(setup);

    DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
    // The first three characters of the path are its drive root, such as "C:\".
    ASSERT_TRUE(GetDiskFreeSpaceA(setup.substr(0, 3).c_str(), &sectors, &bytes, &freeClusters, &total));
    // The cluster size is sectors per cluster times bytes per sector.
    uint32_t cluster = sectors * bytes;
    int expected = 0;
    // Slot i is picked when the cluster is at least 256 << i, and the largest such i wins: a
    // 4096-byte cluster meets 256 << 4 = 4096 but not 8192, so slot 4; a cluster under 512 bytes
    // keeps slot 0.
    for (int i = 1; i < kSpaceRequiredCount; ++i)
        if (cluster >= (256u << i)) expected = i;
    EXPECT_EQ(info.RequiredSpace(setup), static_cast<double>(info.Trailer().SpaceRequired[expected]));
    // A drive that cannot be queried counts as the smallest clusters.
    EXPECT_EQ(info.RequiredSpace("?:\\nowhere"), static_cast<double>(info.Trailer().SpaceRequired[0]));
}
