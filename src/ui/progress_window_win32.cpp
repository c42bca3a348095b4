/*
 * Builds and drives the launcher's progress window. The label, main bar and activity bar live in
 * one static ProgressControls, and SetStatusText and DisplayProgress reach them only once
 * CreateProgressControls' result is stored in LauncherControls. LauncherProgBar wires
 * DisplayProgress to a single TProgBar whose waits pump messages, so each reported chunk steps the
 * main bar and moves the activity bar. A file-level handle owns the label's font:
 * InitialiseStatusFont creates it, each SetStatusText replaces it, and ReleaseStatusFont frees it.
 */
#include "ui/progress_window_win32.h"

#include <commctrl.h>

#include "foundation/message_pump_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/unique_dc_win32.h"
#include "foundation/unique_gdi_object_win32.h"
#include "ui/prog_bar.h"

namespace {

bool RightToLeft(int charset) {
    return charset == 177 || charset == 178;
}

// The label's current font; replaced on every SetStatusText, so a long-running agent does not
// pile up fonts.
UniqueFont statusFont;

// The label is given the new font before Reset deletes the old one, so the label is never left
// holding a deleted font. A null font, used at teardown, sets the label back to the system font.
void ReplaceStatusFont(HFONT font) {
    HWND label = LauncherControls().Label;
    if (label) SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    statusFont.Reset(font);
}

HFONT MakeStatusFont(int height, int charset, const std::string& face) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, static_cast<BYTE>(charset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

ActivityCounter& Activity() {
    static ActivityCounter counter;
    return counter;
}

}  // namespace

ProgressControls& LauncherControls() {
    static ProgressControls controls;
    return controls;
}

ProgressControls CreateProgressControls(HWND parent, int charset) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    bool mirrored = RightToLeft(charset);
    ProgressControls controls;
    // In mirrored layout the label shifts to 122 instead of 70, and the activity bar moves from
    // the right end (416) to 70, into the room the label leaves. The main bar stays where it is.
    controls.Label = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, mirrored ? 122 : 70, 20, 340, 18, parent,
                                     nullptr, instance, nullptr);
    controls.MainBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 70, 38, 392, 13, parent, nullptr,
                                       instance, nullptr);
    controls.ActivityBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, mirrored ? 70 : 416, 20, 46, 13, parent,
                                           nullptr, instance, nullptr);
    return controls;
}

void SetStatusText(const std::string& text, const std::string& fontName, int charset, int fontSize) {
    HWND label = LauncherControls().Label;
    if (!label) return;
    // Both branches rewrite the styles, so moving from a right-to-left charset back to another one
    // clears the mirrored style.
    if (RightToLeft(charset)) {
        SetWindowLongA(label, GWL_EXSTYLE, WS_EX_RTLREADING);
        SetWindowLongA(label, GWL_STYLE, WS_CHILD | WS_VISIBLE | SS_RIGHT);
    } else {
        SetWindowLongA(label, GWL_EXSTYLE, 0);
        SetWindowLongA(label, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    }
    // A negative height asks for a character height in pixels, so fontSize points become that many
    // pixels of em height.
    ReplaceStatusFont(MakeStatusFont(-PointsToPixels(fontSize), charset, fontName));
    SetWindowTextA(label, text.c_str());
}

void DisplayProgress(int mode, int, int high, int position, int step, const std::string&) {
    const ProgressControls& controls = LauncherControls();
    if (mode == 0) {
        // PBM_SETRANGE32 takes only wParam and lParam as the bounds, so the range always starts at
        // 0 and the low argument is ignored.
        SendMessageA(controls.MainBar, PBM_SETRANGE32, 0, high);
        SendMessageA(controls.MainBar, PBM_SETPOS, position, 0);
        SendMessageA(controls.MainBar, PBM_SETSTEP, step, 0);
        // The range 0..5 covers ActivityCounter's cycle 1, 2, 3, 4, 5, 0.
        SendMessageA(controls.ActivityBar, PBM_SETRANGE32, 0, 5);
        SendMessageA(controls.ActivityBar, PBM_SETPOS, 0, 0);
        SendMessageA(controls.ActivityBar, PBM_SETSTEP, 1, 0);
    } else if (mode == 1) {
        SendMessageA(controls.MainBar, PBM_STEPIT, 0, 0);
        // The counter is shared over the whole run and mode 0 does not reset it. After seven steps
        // in all, for example, the bar is at 1, whatever mode 0 set between them.
        SendMessageA(controls.ActivityBar, PBM_SETPOS, Activity().Next(), 0);
    }
}

void PaintProgressWindow(HWND window) {
    const PaintDc paint(window);
    const HDC dc = paint.Get();
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MainIcon");
    if (icon) DrawIcon(dc, 18, 20, icon);
}

void InitialiseStatusFont() {
    // Tahoma at 11 pixels of character height, used until the first SetStatusText picks a face and
    // size.
    ReplaceStatusFont(MakeStatusFont(-11, DEFAULT_CHARSET, "Tahoma"));
}

TProgBar& LauncherProgBar() {
    // A zero wait only dispatches what is waiting, at most every 10 ms: a transfer reports after
    // every read, and a sleep (or even asking for messages) each time would cap it far below
    // the line's speed.
    static MessagePacer pacer(10);
    static TProgBar bar(DisplayProgress, [](int milliseconds) {
        if (milliseconds > 0)
            YieldX(0, milliseconds);
        else
            pacer.Pump();
    });
    return bar;
}

void ReleaseStatusFont() {
    ReplaceStatusFont(nullptr);
}
