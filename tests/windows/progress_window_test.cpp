// The progress window's controls: label styles after SetStatusText, bar ranges and positions
// after the display procedure.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "foundation/unique_window_win32.h"
#include "ui/prog_bar.h"
#include "ui/progress_window_win32.h"

namespace {

// Each test builds its controls on a fresh parent window; TearDown releases the status font and
// clears the shared controls before destroying that parent.
class ProgressWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Registers the common control classes so that the progress bars can be created.
        InitCommonControls();
        parent.Reset(CreateWindowExA(0, "Static", "parent", WS_OVERLAPPED, 0, 0, 492, 110, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr));
        ASSERT_NE(parent.Get(), nullptr);
    }
    void TearDown() override {
        ReleaseStatusFont();
        // Resets the global controls so that a later test never reaches handles of the destroyed
        // parent.
        LauncherControls() = ProgressControls();
        parent.Reset();
    }
    static RECT PlaceOf(HWND child) {
        RECT rect;
        GetWindowRect(child, &rect);
        // Converts screen coordinates to the parent's client coordinates; the RECT is treated as
        // its two corner POINTs.
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    static std::string TextOf(HWND window) {
        char text[256] = {};
        // Text longer than 255 characters is cut off by the fixed buffer.
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    UniqueWindow parent;
};

}  // namespace

TEST_F(ProgressWindowTest, LabelStylesFollowTheCharset) {
    LauncherControls() = CreateProgressControls(parent.Get(), 0);
    InitialiseStatusFont();
    HWND label = LauncherControls().Label;
    // With charset 0 the label starts at x 70 and the activity bar at 416.
    EXPECT_EQ(PlaceOf(label).left, 70);
    EXPECT_EQ(PlaceOf(LauncherControls().ActivityBar).left, 416);
    EXPECT_FALSE(GetWindowLongA(LauncherControls().ActivityBar, GWL_STYLE) & WS_VISIBLE) << "hidden until asked for";

    SetStatusText("Extracting Files...", "Tahoma", 0, 8);
    EXPECT_EQ(TextOf(label), "Extracting Files...");
    // The mask clears bits 8 to 15; 0x50000000 is WS_CHILD | WS_VISIBLE.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE)) & 0xFFFF00FF, 0x50000000u);
    EXPECT_EQ(GetWindowLongA(label, GWL_EXSTYLE) & WS_EX_RTLREADING, 0);
    HFONT first = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
    ASSERT_NE(first, nullptr);

    // Charset 177 switches the label to right-to-left reading and a new font; the font it replaces
    // must no longer exist, so GetObjectType returns 0.
    SetStatusText("\xE7\xE9\xEC\xE5\xF5", "Arial", 177, 10);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE)) & 0xFFFF00FF, 0x50000002u);
    EXPECT_TRUE(GetWindowLongA(label, GWL_EXSTYLE) & WS_EX_RTLREADING);
    HFONT second = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
    EXPECT_NE(second, first);
    LOGFONTA font{};
    ASSERT_TRUE(GetObjectA(second, sizeof font, &font));
    EXPECT_EQ(font.lfCharSet, 177);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(GetObjectType(first), 0u) << "the replaced font is deleted";
}

TEST_F(ProgressWindowTest, MirroredPlacesForHebrewAndArabic) {
    ProgressControls controls = CreateProgressControls(parent.Get(), 178);
    // With charset 178 the places are mirrored: the label moves to 122, and both bars move to 70.
    EXPECT_EQ(PlaceOf(controls.Label).left, 122);
    EXPECT_EQ(PlaceOf(controls.ActivityBar).left, 70);
    EXPECT_EQ(PlaceOf(controls.MainBar).left, 70);
}

TEST_F(ProgressWindowTest, DisplayProcedureDrivesBothBars) {
    LauncherControls() = CreateProgressControls(parent.Get(), 0);
    const ProgressControls& c = LauncherControls();
    // A first argument of 0 sets the ranges: main bar range 11 at position 3, activity bar range
    // 5.
    DisplayProgress(0, 0, 11, 3, 1, "");
    EXPECT_EQ(SendMessageA(c.MainBar, PBM_GETRANGE, FALSE, 0), 11);
    EXPECT_EQ(SendMessageA(c.MainBar, PBM_GETPOS, 0, 0), 3);
    EXPECT_EQ(SendMessageA(c.ActivityBar, PBM_GETRANGE, FALSE, 0), 5);
    for (int i = 0; i < 6; ++i) DisplayProgress(1, 0, 0, 0, 0, "12 KB/s");
    // Each of the six calls with a first argument of 1 steps the main bar by one, from 3 to 9.
    EXPECT_EQ(SendMessageA(c.MainBar, PBM_GETPOS, 0, 0), 9);
    // Six steps bring the activity bar back where it was (it cycles 0..5).
    DisplayProgress(1, 0, 0, 0, 0, "");
    int after = static_cast<int>(SendMessageA(c.ActivityBar, PBM_GETPOS, 0, 0));
    for (int i = 0; i < 6; ++i) DisplayProgress(1, 0, 0, 0, 0, "");
    EXPECT_EQ(SendMessageA(c.ActivityBar, PBM_GETPOS, 0, 0), after);
    // The reporter drives the same bars: a position event sets the range, text events step.
    LauncherProgBar().Position(2, 26);
    EXPECT_EQ(SendMessageA(c.MainBar, PBM_GETRANGE, FALSE, 0), 26);
    EXPECT_EQ(SendMessageA(c.MainBar, PBM_GETPOS, 0, 0), 2);
    LauncherProgBar().Text("1 KB/s");
    EXPECT_EQ(SendMessageA(c.MainBar, PBM_GETPOS, 0, 0), 3);
}
