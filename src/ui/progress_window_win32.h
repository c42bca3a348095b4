// The children of the launcher's progress window: the status label, the main bar and the
// small activity bar, and the operations that drive them.
#pragma once
#include <windows.h>

#include <string>

struct ProgressControls {
    HWND Label = nullptr;
    HWND MainBar = nullptr;
    HWND ActivityBar = nullptr;
};

// Creates the three controls in parent; Hebrew and Arabic charsets (177, 178) mirror them.
ProgressControls CreateProgressControls(HWND parent, int charset);
// The controls of the launcher's window (empty until it is created).
ProgressControls& LauncherControls();
// Sets the label: right-to-left and right-aligned for charsets 177 and 178, a new font of the
// given face, charset and point size (the previous font is deleted), then the text.
void SetStatusText(const std::string& text, const std::string& fontName, int charset, int fontSize);
// The display procedure: mode 0 sets the main bar's range 0..high, position and step and
// resets the activity bar; mode 1 steps the main bar and moves the activity bar on.
void DisplayProgress(int mode, int low, int high, int position, int step, const std::string& text);
// Paints the progress window: button face and the program's icon.
void PaintProgressWindow(HWND window);
// The label's first font: Tahoma, 11 pixels high.
void InitialiseStatusFont();
// Releases the label's font (teardown).
void ReleaseStatusFont();

class TProgBar;
// The launcher's one progress reporter, made at first need, driving the bars above.
TProgBar& LauncherProgBar();
