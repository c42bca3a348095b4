// The window-process list against the test program's own windows and a helper process.
#include "foundation/process_viewer_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "child_process.h"
#include "foundation/module_path_win32.h"
#include "foundation/path_utils.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "test_support.h"

namespace {

// Handle list entries are compared as text, so a window handle is first turned into the integer
// that IntText writes out.
std::string HandleText(HWND window) {
    return IntText(static_cast<int64_t>(reinterpret_cast<uintptr_t>(window)));
}

// Index of the item in the list; -1 when it is not there.
int ItemIndex(const std::string& list, const std::string& item) {
    // Linear scan with an exact, case-sensitive comparison: the first matching item wins, so a
    // repeated item always reports its earliest index.
    for (int i = 0; i < SUB::ItemCount(list); ++i)
        if (SUB::Item(list, i) == item) return i;
    return -1;
}

// The list of the first n items.
std::string FirstItems(const std::string& list, int n) {
    // Keeps the list's form of a leading bar and a bar after each item: n = 2 of "|a|b|c|" gives
    // "|a|b|", and n = 0 gives "|".
    std::string result = "|";
    for (int i = 0; i < n; ++i) result += SUB::Item(list, i) + "|";
    return result;
}

// Counts the name=value items whose name matches key, ignoring case; a count of 1 proves the key
// is present and not repeated.
int KeyCount(const std::string& pairs, const std::string& key) {
    int count = 0;
    for (int i = 0; i < SUB::ItemCount(pairs); ++i)
        if (SameTextCI(TextBefore(SUB::Item(pairs, i), "="), key)) ++count;
    return count;
}

// Every detail list must be bar-delimited and hold as many items as ProcessIds, so that item i of
// each list describes the same window.
void ExpectListsInStep(const TProcessData& data) {
    const int count = SUB::ItemCount(data.ProcessIds);
    for (const std::string* list : {&data.ExeNames, &data.ClassNames, &data.WindowHandles,
                                    &data.ThreadIds, &data.Captions, &data.VisibleFlags}) {
        EXPECT_EQ(list->front(), '|');
        EXPECT_EQ(list->back(), '|');
        EXPECT_EQ(SUB::ItemCount(*list), count) << *list;
    }
}

}  // namespace

TEST(ProcessViewerTest, CollectAllRecordsEveryWindowWithItsDetails) {
    // The caption holds the list separator, so its recorded form tests how a bar inside an item is
    // replaced.
    TestWindow shown("Shown | with bar", true, nullptr, "VellumViewerClass");
    TestWindow hidden("", false, nullptr, "VellumViewerClass");
    ASSERT_TRUE(shown.Handle() && hidden.Handle());

    // Collect-all is set, with no target name and no target process id, so the whole enumeration
    // is returned.
    const TProcessData data = CollectWindowProcesses(true, "", 0);
    EXPECT_TRUE(data.CollectAll);
    ExpectListsInStep(data);
    const std::string ownName = FileNameOf(OwnExePath());
    struct Expected {
        HWND window;
        std::string caption, visible;
    };
    for (const Expected& e : {Expected{shown.Handle(), "Shown / with bar", "1"},
                              Expected{hidden.Handle(), "", "0"}}) {
        const int at = ItemIndex(data.WindowHandles, HandleText(e.window));
        ASSERT_GE(at, 0) << HandleText(e.window) << " not in " << data.WindowHandles;
        // Both windows were created here, so they share this process and thread.
        EXPECT_EQ(SUB::Item(data.ProcessIds, at), IntText(GetCurrentProcessId()));
        EXPECT_TRUE(SameTextCI(SUB::Item(data.ExeNames, at), ownName))
            << SUB::Item(data.ExeNames, at);
        EXPECT_EQ(SUB::Item(data.ClassNames, at), "VellumViewerClass");
        EXPECT_EQ(SUB::Item(data.ThreadIds, at), IntText(GetCurrentThreadId()));
        EXPECT_EQ(SUB::Item(data.Captions, at), e.caption);
        EXPECT_EQ(SUB::Item(data.VisibleFlags, at), e.visible);
    }
}

TEST(ProcessViewerTest, WithoutCollectAllEachExecutableIsListedOnce) {
    TestWindow a("A", true);
    TestWindow b("B", false);
    TestWindow c("C", true);
    // Without collect-all, an executable is kept only once, compared without regard to letter
    // case.
    const TProcessData data = CollectWindowProcesses(false, "", 0);
    ExpectListsInStep(data);
    const int count = SUB::ItemCount(data.ExeNames);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            EXPECT_FALSE(SameTextCI(SUB::Item(data.ExeNames, i), SUB::Item(data.ExeNames, j)))
                << data.ExeNames;
    EXPECT_GE(ItemIndex(data.ProcessIds, IntText(GetCurrentProcessId())), 0) << data.ProcessIds;
    // Each entry is the first window of its executable in the full enumeration, with the
    // same details, and no executable of the full enumeration is missing.
    const TProcessData all = CollectWindowProcesses(true, "", 0);
    // Rebuilds the expected list by keeping the first occurrence of each executable from the full
    // enumeration, in the same bar-delimited form.
    std::string firstOfEach = "|";
    for (int i = 0; i < SUB::ItemCount(all.ExeNames); ++i) {
        if (SUB::HasItem(firstOfEach, SUB::Item(all.ExeNames, i), true)) continue;
        firstOfEach += SUB::Item(all.ExeNames, i) + "|";
        // Index of the entry just appended, which must line up with the same index in the
        // deduplicated collection.
        const int entry = SUB::ItemCount(firstOfEach) - 1;
        EXPECT_EQ(SUB::Item(data.WindowHandles, entry), SUB::Item(all.WindowHandles, i));
        EXPECT_EQ(SUB::Item(data.ProcessIds, entry), SUB::Item(all.ProcessIds, i));
        EXPECT_EQ(SUB::Item(data.Captions, entry), SUB::Item(all.Captions, i));
    }
    // Whole-list equality proves the same order and that no executable was dropped.
    EXPECT_EQ(firstOfEach, data.ExeNames);
}

TEST(ProcessViewerTest, StopsAtTheTargetProcessOrName) {
    TestWindow window("Target", true);
    const TProcessData full = CollectWindowProcesses(false, "", 0);
    const int count = SUB::ItemCount(full.ExeNames);
    ASSERT_GE(count, 1) << full.ExeNames;
    // Stopping at entry k gives exactly the entries up to and including k.
    for (int k = 0; k < count; ++k) {
        const std::string name = SUB::Item(full.ExeNames, k);
        // Each stop is tried both by process id and by name, and each must end the list right
        // after entry k.
        const uint32_t pid = static_cast<uint32_t>(SUB::ItemInt(full.ProcessIds, k));
        SCOPED_TRACE(name + "=" + IntText(pid));
        const TProcessData byPid = CollectWindowProcesses(false, "", pid);
        ExpectListsInStep(byPid);
        EXPECT_EQ(byPid.ExeNames, FirstItems(full.ExeNames, k + 1));
        EXPECT_EQ(byPid.ProcessIds, FirstItems(full.ProcessIds, k + 1));
        EXPECT_EQ(byPid.TargetPid, pid);
        const TProcessData byName = CollectWindowProcesses(false, name, 0);
        EXPECT_EQ(byName.ExeNames, FirstItems(full.ExeNames, k + 1));
        EXPECT_EQ(byName.TargetName, name);
        // The name comparison of the stop is exact: another letter case runs through.
        if (UpperCaseAscii(name) != name) {
            EXPECT_EQ(CollectWindowProcesses(false, UpperCaseAscii(name), 0).ExeNames,
                      full.ExeNames);
        }
    }
    // The test process is among them.
    EXPECT_GE(ItemIndex(full.ProcessIds, IntText(GetCurrentProcessId())), 0) << full.ProcessIds;
}

TEST(RunningProgramsTest, ListsTheTestProgramOnceWithItsProcessId) {
    TestWindow a("First", true);
    TestWindow b("Second", true);
    TestWindow c("Third", false);
    const std::string pairs = RunningProgramsPairs();
    const std::string ownName = FileNameOf(OwnExePath());
    // The three windows all belong to this process, yet the pairs must hold one entry for its
    // executable.
    EXPECT_EQ(SUB::Value(pairs, ownName), IntText(GetCurrentProcessId())) << pairs;
    EXPECT_EQ(KeyCount(pairs, ownName), 1) << pairs;
}

TEST(RunningProgramsTest, ListsAHelperProcessInEnumerationOrder) {
    TestFolder folder;
    // A copy under its own name gives the helper an executable name that no other process shares.
    const std::string path = folder.File("vellum listed helper.exe");
    ASSERT_TRUE(CopyTestProgram(path));
    ChildProcess child;
    ASSERT_TRUE(child.Start(path, kChildMainWindow));
    const std::string pairs = RunningProgramsPairs();
    EXPECT_EQ(SUB::Value(pairs, "vellum listed helper.exe"), IntText(child.Pid())) << pairs;
    // Same entries, same order as the collection it is made of.
    const TProcessData data = CollectWindowProcesses(false, "", 0);
    // The pairs are built from the deduplicated collection, so their keys and values equal its
    // name and id lists in the same order.
    EXPECT_EQ(SUB::Keys(pairs), data.ExeNames);
    EXPECT_EQ(SUB::Values(pairs), data.ProcessIds);

    child.Stop();
    // Once the helper has stopped, the lookup falls back to the given default.
    EXPECT_EQ(SUB::Value(RunningProgramsPairs(), "vellum listed helper.exe", "missing"), "missing");
}
