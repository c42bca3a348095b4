// Reading the program's message box ("VMsgBox") from another thread, as a user sees it: its
// caption, its text with the bold runs, its buttons and the default one.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct BoxView {
    HWND Box = nullptr, Text = nullptr;
    std::string Caption, Plain;
    std::vector<HWND> Buttons;
    std::vector<std::string> Captions;
    int DefaultSlot = -1;
};

// The text of a window or control, also of another process.
std::string WindowText(HWND window);
// Waits for the box and its default button; Box stays nullptr when none appears in time.
BoxView ReadBox(DWORD timeoutMs = 10000);
struct ProcessResult;
// Runs the program (as RunAndCapture does) while a user answers its first message box with the
// button of that caption; `seen` receives the box as the user saw it (Box null when none came).
ProcessResult RunAnsweringBox(const std::string& program, const std::string& arguments, const std::string& button,
                              BoxView& seen);
// Clicks the button with that caption; a missing one fails the test and closes the box.
void Press(const BoxView& view, const std::string& caption);
// Whether the characters start..end of the rich-edit text are bold.
bool IsBold(HWND text, int start, int end);
// Plays the user for every box that appears while `run` works on this thread (a box of its own,
// or of a program it runs): `answer` gets each box in turn (numbered from 0) and presses a
// button. Returns the number of boxes.
int PlayBoxes(const std::function<void()>& run, const std::function<void(int, const BoxView&)>& answer);
// Runs open on this thread (where the box is modal) while player acts on the box from another.
int WithPlayer(const std::function<int()>& open, const std::function<void(const BoxView&)>& player);
