// Without the rich-edit library the box still shows its text, in a plain edit control, and its
// buttons still answer. The box runs in a helper process whose Wine has RICHED32.DLL disabled,
// as on a system that lacks it; the same helper with the library is the control case.
#include <windows.h>

#include <gtest/gtest.h>

#include "child_process.h"
#include "foundation/module_path_win32.h"
#include "foundation/unique_handle_win32.h"
#include "message_box_reader.h"
#include "message_window.h"
#include "polling.h"
#include "test_support.h"

namespace {

// Asked of the control itself: GetWindowText of another process's window gives only the text
// it was created with.
std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    for (char* c = name; *c; ++c) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    return name;
}

// A box's controls once its buttons are there (they are made last).
struct BoxControls {
    HWND Text = nullptr;
    std::vector<HWND> Buttons;
};

BoxControls ControlsOf(HWND box) {
    BoxControls controls;
    WaitUntil([&] {
        controls = BoxControls();
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (ClassOf(child) == "BUTTON") controls.Buttons.push_back(child);
            else controls.Text = child;
        }
        return controls.Buttons.size() == 3;
    }, 10000);
    return controls;
}

// The helper process that owns a box, ended on every path out of the test.
class BoxOwner {
public:
    explicit BoxOwner(HWND box) {
        DWORD pid = 0;
        GetWindowThreadProcessId(box, &pid);
        process_ = UniqueHandle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, pid));
    }
    ~BoxOwner() {
        if (process_.Valid() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.Get(), 1);
            WaitForSingleObject(process_.Get(), 5000);
        }
    }
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;
    bool Valid() const { return process_.Valid(); }
    // The exit code once the process has ended within the time, else nothing.
    bool WaitExit(DWORD ms, DWORD& code) const {
        if (WaitForSingleObject(process_.Get(), ms) != WAIT_OBJECT_0) return false;
        return GetExitCodeProcess(process_.Get(), &code) != 0;
    }

private:
    UniqueHandle process_;
};

}  // namespace

TEST(RichMessageBoxFallback, PlainEditControlWhenTheRichEditLibraryIsMissing) {
    struct {
        const char* overrides;
        const char* textClass;
    } cases[] = {
        {"mscoree,mshtml=", "RICHEDIT"},
        {"mscoree,mshtml=;riched32=d", "EDIT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overrides);
        ASSERT_EQ(FindWindowA("VMsgBox", nullptr), nullptr);
        ASSERT_TRUE(StartInOwnWineProcess(OwnExePath(), std::string("--vellum-child=") + kChildMessageBox + " -",
                                          {std::string("WINEDLLOVERRIDES=") + c.overrides}));
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = FindWindowA("VMsgBox", nullptr)) != nullptr; }, 20000));
        BoxOwner helper(box);
        ASSERT_TRUE(helper.Valid());

        BoxControls controls = ControlsOf(box);
        ASSERT_EQ(controls.Buttons.size(), 3u);
        ASSERT_NE(controls.Text, nullptr);
        EXPECT_EQ(ClassOf(controls.Text), c.textClass);
        EXPECT_EQ(WindowText(controls.Text), kChildBoxPlain) << "mark-up converted, tags gone";
        EXPECT_EQ(WindowText(box), kChildBoxTitle);
        EXPECT_EQ(WindowText(controls.Buttons[1]), "&No");
        RECT text;
        GetWindowRect(controls.Text, &text);
        EXPECT_GT(text.bottom - text.top, 20) << "room for both lines";
        EXPECT_GT(text.right - text.left, 100) << "sized to the text";

        PostMessageA(controls.Buttons[1], BM_CLICK, 0, 0);
        DWORD answer = 0;
        ASSERT_TRUE(helper.WaitExit(15000, answer)) << "the button closes the box";
        EXPECT_EQ(answer, static_cast<DWORD>(IDNO));
    }
}
