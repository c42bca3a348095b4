// box_player.exe BUTTON [HOLD_MS] [TIMEOUT_MS]: waits for the launcher's message box ("VMsgBox")
// of any process, prints what the user would read ("box CAPTION: TEXT", the text on one line)
// and where it is ("window X Y WIDTH HEIGHT"), keeps it up HOLD_MS (time for a picture), presses
// the button with that caption ("&Yes") and waits until the box is gone. Ends with 0, or 1 when
// no box came within TIMEOUT_MS (60 s) or it had no such button.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string TextOf(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(lstrlenA(text.c_str())));
    return text;
}

// The text on one line: line breaks become " | ", runs of them one.
std::string OneLine(const std::string& text) {
    std::string line;
    bool inBreak = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            inBreak = true;
            continue;
        }
        if (inBreak && !line.empty()) line += " | ";
        inBreak = false;
        line += c == '\t' ? ' ' : c;
    }
    return line;
}

bool WaitFor(DWORD timeoutMs, HWND& found) {
    const DWORD start = GetTickCount();
    while (!(found = FindWindowA("VMsgBox", nullptr))) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(100);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: box_player BUTTON [HOLD_MS] [TIMEOUT_MS]\n");
        return 2;
    }
    const std::string button = argv[1];
    const DWORD hold = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) : 0;
    const DWORD timeout = argc > 3 ? static_cast<DWORD>(std::atoi(argv[3])) : 60000;
    HWND box = nullptr;
    if (!WaitFor(timeout, box)) {
        std::printf("no box within %lu ms\n", static_cast<unsigned long>(timeout));
        return 1;
    }
    Sleep(500);  // its buttons and text are made right after the box itself
    std::string text;
    HWND pressed = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Button") != 0) text = TextOf(child);
        else if (TextOf(child) == button) pressed = child;
    }
    RECT frame{};
    GetWindowRect(box, &frame);
    std::printf("box %s: %s\nwindow %ld %ld %ld %ld\n", TextOf(box).c_str(), OneLine(text).c_str(), frame.left,
                frame.top, frame.right - frame.left, frame.bottom - frame.top);
    std::fflush(stdout);
    Sleep(hold);
    if (!pressed) {
        std::printf("no button %s\n", button.c_str());
        return 1;
    }
    PostMessageA(pressed, BM_CLICK, 0, 0);
    while (IsWindow(box)) Sleep(100);
    return 0;
}
