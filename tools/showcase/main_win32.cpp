// showcase.exe SCENE: shows one of the launcher's windows or message boxes with sample texts,
// as a user meets them, and keeps it open until it is answered or closed, or until standard
// input ends. Once the window is on screen, prints "window X Y WIDTH HEIGHT" (its outer
// rectangle) on standard output, for a script that takes a picture of it.
//
// Scenes: progress, error, question-en, question-de, question-he, information-en and
// information-he (the update agent's information dialog). The Hebrew box (charset 177)
// expects the Hebrew ANSI code page 1255, which a process gets from a Hebrew locale.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "foundation/system_info_win32.h"
#include "lang/language_defaults.h"
#include "ui/information_dialog_win32.h"
#include "ui/message_box_layout.h"
#include "ui/progress_window_win32.h"
#include "ui/rich_message_box_win32.h"

namespace {

constexpr UINT_PTR kReportTimer = 1;
constexpr UINT kReportDelayMs = 700;  // long enough for the window to be painted

// The window that the scene shows, once it is there.
std::atomic<HWND> shownWindow = nullptr;

void ReportWindow(HWND window) {
    shownWindow = window;
    RECT outer;
    GetWindowRect(window, &outer);
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    std::fflush(stdout);
}

// A thread timer: the box's own message loop dispatches it while the box is open.
void CALLBACK ReportBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowA("VMsgBox", nullptr);
    if (!box) return;
    KillTimer(nullptr, timer);
    ReportWindow(box);
}

// Shows the box of a box scene and returns its answer.
int ShowBoxScene(const std::string& scene) {
    SetTimer(nullptr, 0, kReportDelayMs, ReportBox);
    if (scene == "error") {
        SetMessageBoxFont("Tahoma", 8, 0);
        ErrorBox(0, BuiltInLanguageText("s7"), "Error", "", 0);
        return 0;
    }
    if (scene == "question-en") {
        SetMessageBoxFont("Tahoma", 8, 0);
        return ConfirmBox(0,
                          "Vellum will extract files to your Temp Drive (C:\\)<P>"
                          "<P>Estimated space required on your Temp drive is: <T>  <B>48</B> MB<P>"
                          "Free space available on your Temp drive is: <T>  <B>2048</B> MB<P>"
                          "<P>Continue with Setup?<P>",
                          "Confirm", kDefaultButtonList, 0, 0);
    }
    if (scene == "question-de") {
        SetMessageBoxFont("Tahoma", 8, 0);
        return ConfirmBox(0,
                          "Vellum entpackt Dateien auf Ihr Temp-Laufwerk (C:\\)<P>"
                          "<P>Gesch\xE4tzter Platzbedarf auf dem Temp-Laufwerk: <T>  <B>48</B> MB<P>"
                          "Freier Platz auf dem Temp-Laufwerk: <T>  <B>2048</B> MB<P>"
                          "<P>Mit der Installation fortfahren?<P>",
                          "Best\xE4tigen", "|OK|Abbrechen|&Ja|&Nein|&Abbrechen|&Wiederholen|&Ignorieren|", 0, 0);
    }
    if (scene == "question-he") {
        // "The installation is ready. Continue with the installation?", "Confirm", Yes, No.
        SetMessageBoxFont("Tahoma", 8, 177);
        return ConfirmBox(0,
                          "\xE4\xE4\xFA\xF7\xF0\xE4 \xEE\xE5\xEB\xF0\xE4.<P>"
                          "\xE4\xE0\xED \xEC\xE4\xEE\xF9\xE9\xEA \xE1\xE4\xFA\xF7\xF0\xE4?",
                          "\xE0\xE9\xF9\xE5\xF8",
                          "|\xE0\xE9\xF9\xE5\xF8|\xE1\xE9\xE8\xE5\xEC|&\xEB\xEF|&\xEC\xE0|", 177, 0);
    }
    return 0;
}

// A thread timer, dispatched by the information dialog's message loop.
void CALLBACK ReportInformation(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("VRichEditBox", nullptr);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    ReportWindow(dialog);
}

// The update agent's information dialog with a publisher's message and its download button;
// the Hebrew one right to left.
int ShowInformationScene(const std::string& scene) {
    SetTimer(nullptr, 0, kReportDelayMs, ReportInformation);
    InformationRequest request;
    request.Link = "https://downloads.example.com/vellum-sample-2.exe";
    request.Width = 380;
    request.Height = 260;
    request.FontName = "Tahoma";
    request.FontSize = 8;
    if (scene == "information-he") {
        // "New version", "Download", "Version 2 of the product is ready. Its news: faster
        // installation, Hebrew texts."
        request.Title = "\xE2\xF8\xF1\xE4 \xE7\xE3\xF9\xE4";
        request.ButtonCaption = "\xE4\xE5\xF8\xE3\xE4";
        request.Text = "\xE2\xF8\xF1\xE4 2 \xF9\xEC \xE4\xEE\xE5\xF6\xF8 \xEE\xE5\xEB\xF0\xE4.\r\n\r\n"
                       "\xE4\xE7\xE9\xE3\xE5\xF9\xE9\xED: \xE4\xFA\xF7\xF0\xE4 \xEE\xE4\xE9\xF8\xE4 "
                       "\xE9\xE5\xFA\xF8, \xE8\xF7\xF1\xE8\xE9\xED \xE1\xF2\xE1\xF8\xE9\xFA.";
        request.RightToLeft = true;
        request.FontName = "Arial";
        request.Charset = 177;
    } else {
        request.Title = "New Version";
        request.ButtonCaption = "Download";
        request.Text = "Vellum Sample 2 is out.\r\n\r\nWhat is new:\r\n- a faster setup\r\n- Hebrew texts\r\n\r\n"
                       "Press Download to get it from the publisher's site.";
    }
    return ShowInformation(request) ? 0 : 1;
}

LRESULT CALLBACK ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        LauncherControls() = CreateProgressControls(window, 0);
        InitialiseStatusFont();
        return 0;
    case WM_PAINT:
        PaintProgressWindow(window);
        return 0;
    case WM_TIMER:
        KillTimer(window, kReportTimer);
        ReportWindow(window);
        return 0;
    case WM_DESTROY:
        ReleaseStatusFont();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The launcher's progress window in the middle of an extraction: label, main bar at 60 %,
// activity bar shown.
int ShowProgressScene() {
    InitCommonControls();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ProgressProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconA(instance, "MainIcon");
    windowClass.lpszClassName = "VellumShowcase";
    RegisterClassA(&windowClass);
    constexpr int width = 492, height = 110;
    int left = 0, top = 0;
    CenterInWorkArea(width, height, left, top);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Vellum Installation Suite",
                                  WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, left, top, width, height, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    SetStatusText("Extracting Files...", "Tahoma", 0, 8);
    DisplayProgress(0, 0, 10, 3, 1, "");
    for (int i = 0; i < 3; ++i) DisplayProgress(1, 0, 0, 0, 0, "");
    ShowWindow(LauncherControls().ActivityBar, SW_SHOW);
    ShowWindow(window, SW_SHOW);
    SetTimer(window, kReportTimer, kReportDelayMs, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

// Closes the scene's window when standard input ends (the script is done with it).
void CloseAtEndOfInput() {
    std::thread([] {
        while (std::fgetc(stdin) != EOF) {
        }
        // Before the report the window may not be found yet.
        while (!shownWindow) Sleep(100);
        PostMessageA(shownWindow, WM_CLOSE, 0, 0);
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "";
    if (scene == "progress") {
        CloseAtEndOfInput();
        return ShowProgressScene();
    }
    if (scene == "error" || scene == "question-en" || scene == "question-de" || scene == "question-he") {
        CloseAtEndOfInput();
        return ShowBoxScene(scene);
    }
    if (scene == "information-en" || scene == "information-he") {
        CloseAtEndOfInput();
        return ShowInformationScene(scene);
    }
    std::fprintf(stderr, "usage: showcase progress|error|question-en|question-de|question-he|information-en|"
                         "information-he\n");
    return 2;
}
