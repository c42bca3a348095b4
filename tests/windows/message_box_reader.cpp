/*
 * Reads the program's VMsgBox window from a thread other than the one showing it. ReadBox polls
 * until the box exists and then until one of its buttons has the default-push style. It then fills
 * a BoxView with the caption, the text control, the buttons, their captions and the default slot.
 * The user-playing helpers start that reading thread while the calling thread runs the code that
 * opens the box, because the box is modal and blocks its own thread. Press finishes by posting a
 * click chosen by caption.
 */
#include "message_box_reader.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <atomic>
#include <thread>

#include "message_window.h"
#include "polling.h"
#include "test_support.h"

std::string WindowText(HWND window) {
    // WM_GETTEXT reaches controls of other processes; GetWindowText only gives their first text.
    char text[4096] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    // The buffer starts zeroed, so a failed or timed-out send yields an empty string, and longer
    // texts are cut to 4095 characters.
    return text;
}

BoxView ReadBox(DWORD timeoutMs) {
    BoxView view;
    WaitUntil([&] { return (view.Box = FindWindowA("VMsgBox", nullptr)) != nullptr; }, timeoutMs);
    if (!view.Box) return view;
    // The buttons come last; wait until the default one is set.
    WaitUntil([&] {
        // Cleared on each poll so that children seen on an earlier, incomplete pass are not listed
        // twice.
        view.Buttons.clear();
        for (HWND child = GetWindow(view.Box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char cls[64] = {};
            GetClassNameA(child, cls, sizeof cls);
            // Every child that is not a button is taken as the text control; with several, the
            // last in z-order wins.
            if (lstrcmpiA(cls, "Button") == 0) view.Buttons.push_back(child);
            else view.Text = child;
        }
        // The low four style bits hold the button type, so masking with 0xF isolates
        // BS_DEFPUSHBUTTON.
        for (size_t i = 0; i < view.Buttons.size(); ++i)
            if ((GetWindowLongA(view.Buttons[i], GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) return true;
        return false;
    }, 10000);
    // Read even when the wait above timed out, so a box without a default button still gives what
    // it has, with DefaultSlot left at -1.
    view.Caption = WindowText(view.Box);
    view.Plain = WindowText(view.Text);
    for (size_t i = 0; i < view.Buttons.size(); ++i) {
        view.Captions.push_back(WindowText(view.Buttons[i]));
        if ((GetWindowLongA(view.Buttons[i], GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) view.DefaultSlot = static_cast<int>(i);
    }
    return view;
}

bool IsBold(HWND text, int start, int end) {
    SendMessageA(text, EM_SETSEL, start, end);
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(text, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // Resets the selection to the start once the format is read.
    SendMessageA(text, EM_SETSEL, 0, 0);
    // Bold counts only when the mask reports the effect as uniform over the whole range, so a
    // partly bold range gives false.
    return (format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD);
}

int PlayBoxes(const std::function<void()>& run, const std::function<void(int, const BoxView&)>& answer) {
    std::atomic<bool> done{false};
    int count = 0;
    std::thread user([&] {
        for (;;) {
            HWND box = nullptr;
            // Once run has returned, done ends the wait with box still null, and the thread exits.
            WaitUntil([&] { return done || (box = FindWindowA("VMsgBox", nullptr)) != nullptr; }, 60000);
            if (box == nullptr) return;
            const BoxView view = ReadBox();
            // A box that vanished before it could be read gets no number.
            if (view.Box == nullptr) continue;
            answer(count++, view);
            // Waiting for the answered box to close keeps the next FindWindowA from finding and
            // counting it again.
            WaitUntil([&] { return !IsWindow(view.Box); }, 10000);
        }
    });
    run();
    done = true;
    user.join();
    return count;
}

int WithPlayer(const std::function<int()>& open, const std::function<void(const BoxView&)>& player) {
    std::thread acting([&] { player(ReadBox()); });
    int result = open();
    acting.join();
    return result;
}

void Press(const BoxView& view, const std::string& caption) {
    for (size_t i = 0; i < view.Buttons.size(); ++i)
        if (view.Captions[i] == caption) {
            PostMessageA(view.Buttons[i], BM_CLICK, 0, 0);
            return;
        }
    ADD_FAILURE() << "no button " << caption;
    // Closing the box keeps the modal call on the other thread from waiting forever.
    PostMessageA(view.Box, WM_CLOSE, 0, 0);
}

ProcessResult RunAnsweringBox(const std::string& program, const std::string& arguments, const std::string& button,
                              BoxView& seen) {
    std::thread user([&] {
        // A longer wait than the default leaves room for the program to start before its first
        // box.
        seen = ReadBox(30000);
        if (seen.Box) Press(seen, button);
    });
    ProcessResult run = RunAndCapture(program, arguments);
    user.join();
    return run;
}
