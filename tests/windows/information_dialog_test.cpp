// The information dialog as a user meets it, read from another thread: its caption, its text as
// given, its button, fonts, band and layout, and how it closes; the link handed to the shell
// (a recorder stands in for the browser).
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <thread>

#include "link_recorder.h"
#include "message_box_reader.h"
#include "polling.h"
#include "ui/information_dialog_win32.h"
#include "ui/information_rules.h"

namespace {

constexpr char kText[] = "Version 2 is out.\r\n<P>Mark-up <B>stays</B> as it is.\r\n{\\rtf1 not rich text}";

// What the user sees of the dialog, read while it is open.
struct DialogView {
    HWND Dialog = nullptr, Text = nullptr, Button = nullptr;
    std::string Caption, Shown, ButtonCaption, TextFace, ButtonFace;
};

// The rich-edit text's default character format names its face.
std::string TextFaceOf(HWND control) {
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(control, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format.szFaceName;
}

std::string FaceOf(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA logFont{};
    if (!font || !GetObjectA(font, sizeof logFont, &logFont)) return "";
    return logFont.lfFaceName;
}

DialogView ReadDialog() {
    DialogView view;
    WaitUntil([&] { return (view.Dialog = FindWindowA("VRichEditBox", nullptr)) != nullptr; });
    if (!view.Dialog) return view;
    WaitUntil([&] { return IsWindowVisible(view.Dialog) != FALSE; });
    for (HWND child = GetWindow(view.Dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Button") == 0) view.Button = child;
        else view.Text = child;
    }
    view.Caption = WindowText(view.Dialog);
    view.Shown = WindowText(view.Text);
    view.TextFace = TextFaceOf(view.Text);
    if (view.Button) {
        view.ButtonCaption = WindowText(view.Button);
        view.ButtonFace = FaceOf(view.Button);
    }
    return view;
}

RECT ChildRect(HWND dialog, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The child placed as the layout says.
void ExpectPlace(HWND dialog, HWND child, const ChildPlace& place) {
    const RECT rect = ChildRect(dialog, child);
    EXPECT_EQ(rect.left, place.X);
    EXPECT_EQ(rect.top, place.Y);
    EXPECT_EQ(rect.right - rect.left, place.Width);
    EXPECT_EQ(rect.bottom - rect.top, place.Height);
}

COLORREF PixelAt(HWND dialog, int x, int y) {
    HDC dc = GetDC(dialog);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(dialog, dc);
    return color;
}

// The pixel once it shows the expected colour, or the last one read after two seconds: the
// controls paint on the dialog's thread, a moment after the window is found.
COLORREF SettledPixel(HWND dialog, int x, int y, COLORREF expected) {
    COLORREF color = PixelAt(dialog, x, y);
    WaitUntil([&] { return (color = PixelAt(dialog, x, y)) == expected; }, 2000);
    return color;
}

InformationRequest Request(const std::string& link) {
    InformationRequest request;
    request.Title = "New Version";
    request.ButtonCaption = "Download";
    request.Text = kText;
    request.Link = link;
    request.Width = 420;
    request.Height = 300;
    request.FontName = "Tahoma";
    request.FontSize = 9;
    return request;
}

// Shows the dialog on this thread while `user` acts on it from another; ShowInformation's result.
bool ShowWhile(const InformationRequest& request, const std::function<void(const DialogView&)>& user) {
    std::thread acting([&] {
        const DialogView view = ReadDialog();
        user(view);
        if (view.Dialog && IsWindow(view.Dialog)) PostMessageA(view.Dialog, WM_CLOSE, 0, 0);  // a failed test ends too
    });
    const bool result = ShowInformation(request);
    acting.join();
    return result;
}

}  // namespace

TEST(InformationDialogTest, ShowsTheTextAsItIsAndOpensTheLinkFromItsButton) {
    LinkRecorder browser;
    for (int time = 1; time <= 2; ++time) {  // a second time in the same run like the first
        SCOPED_TRACE(time);
        const bool shown = ShowWhile(Request(" \thttp://127.0.0.1/download?v=2\r\n"), [&](const DialogView& view) {
            ASSERT_NE(view.Dialog, nullptr);
            EXPECT_EQ(view.Caption, "New Version");
            EXPECT_EQ(view.Shown, kText) << "the text is shown literally";
            EXPECT_EQ(view.ButtonCaption, "Download");
            EXPECT_EQ(view.TextFace, "Verdana") << "the default Tahoma gives Verdana for the text";
            EXPECT_EQ(view.ButtonFace, "Tahoma");
            EXPECT_TRUE(GetWindowLongA(view.Dialog, GWL_STYLE) & WS_THICKFRAME) << "the user can resize it";
            RECT outer;
            GetWindowRect(view.Dialog, &outer);
            EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 420) / 2) << "centred, 420 x 300";
            EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2);
            EXPECT_EQ(outer.right - outer.left, 420);
            RECT client;
            GetClientRect(view.Dialog, &client);
            ExpectPlace(view.Dialog, view.Text, LayOutInformation(client.right, client.bottom, true).Text);
            // The band: a dark line, then button face; the window colour left of the text.
            const int band = LayOutInformation(client.right, client.bottom, true).BandTop;
            EXPECT_EQ(SettledPixel(view.Dialog, 1, band, GetSysColor(COLOR_3DDKSHADOW)), GetSysColor(COLOR_3DDKSHADOW));
            EXPECT_EQ(SettledPixel(view.Dialog, 1, band + 20, GetSysColor(COLOR_BTNFACE)), GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(SettledPixel(view.Dialog, 1, band - 20, GetSysColor(COLOR_WINDOW)), GetSysColor(COLOR_WINDOW));

            SetWindowPos(view.Dialog, nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER);
            GetClientRect(view.Dialog, &client);
            const InformationLayout resized = LayOutInformation(client.right, client.bottom, true);
            ExpectPlace(view.Dialog, view.Text, resized.Text);
            ExpectPlace(view.Dialog, view.Button, resized.Button);

            PostMessageA(view.Button, BM_CLICK, 0, 0);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(view.Dialog); })) << "the button closes the dialog";
        });
        EXPECT_TRUE(shown);
        ASSERT_TRUE(browser.WaitForCount(static_cast<size_t>(time)));
        EXPECT_EQ(browser.Opened().back(), "http://127.0.0.1/download?v=2");
    }
}

TEST(InformationDialogTest, WithoutALinkThereIsNoButtonNorBandAndOnlyTheTitleBarCloses) {
    LinkRecorder browser;
    InformationRequest request = Request("");
    request.FontName = "Courier New";
    const bool shown = ShowWhile(request, [&](const DialogView& view) {
        ASSERT_NE(view.Dialog, nullptr);
        EXPECT_EQ(view.Button, nullptr);
        EXPECT_EQ(view.TextFace, "Courier New") << "another font than Tahoma is the text's";
        RECT client;
        GetClientRect(view.Dialog, &client);
        ExpectPlace(view.Dialog, view.Text, LayOutInformation(client.right, client.bottom, false).Text);
        EXPECT_EQ(SettledPixel(view.Dialog, 1, client.bottom - 20, GetSysColor(COLOR_WINDOW)), GetSysColor(COLOR_WINDOW));
        PostMessageA(view.Dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(view.Dialog); }));
    });
    EXPECT_TRUE(shown);
    Sleep(500);
    EXPECT_TRUE(browser.Opened().empty());
}

// A link that is no web address (it comes from a fetched file) gets no button and is never
// handed to the shell; an empty text with a web link opens it without a window.
TEST(InformationDialogTest, OnlyWebLinksAreOpened) {
    LinkRecorder browser;
    const bool shown = ShowWhile(Request("C:\\Windows\\System32\\calc.exe"), [&](const DialogView& view) {
        ASSERT_NE(view.Dialog, nullptr);
        EXPECT_EQ(view.Button, nullptr);
    });
    EXPECT_TRUE(shown);

    InformationRequest linkOnly = Request("file:///C:/Windows/System32/calc.exe");
    linkOnly.Text.clear();
    EXPECT_FALSE(ShowInformation(linkOnly)) << "a refused link shows nothing";
    linkOnly.Link = "";
    EXPECT_FALSE(ShowInformation(linkOnly)) << "nothing to show";
    linkOnly.Link = "https://127.0.0.1/only-a-link";
    EXPECT_TRUE(ShowInformation(linkOnly));
    EXPECT_EQ(FindWindowA("VRichEditBox", nullptr), nullptr);
    ASSERT_TRUE(browser.WaitForCount(1));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://127.0.0.1/only-a-link"});
}
