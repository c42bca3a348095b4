/*
 * Each event waits its Before delay, tells the event handler if one is set, then the display
 * procedure, then waits its After delay. A zero delay still calls the wait, which pumps messages
 * once. FileName only notifies the handler. The destructor reports a final Done.
 */
#include "ui/prog_bar.h"

TProgBar::TProgBar(DisplayProcedure display, ProgressWait wait) : display_(std::move(display)), wait_(std::move(wait)) {}

TProgBar::~TProgBar() {
    Done(0, 0);
}

void TProgBar::Position(int32_t position, int32_t total) {
    Wait(DelayBeforePosition);
    if (EventHandler) EventHandler(*this, kProgressPosition, position, total, "");
    if (display_) display_(0, 0, total, position, 1, "");
    Wait(DelayAfterPosition);
}

void TProgBar::Text(const std::string& text) {
    Wait(DelayBeforeText);
    if (EventHandler) EventHandler(*this, kProgressText, 0, 0, text);
    if (display_) display_(1, 0, 0, 0, 0, text);
    Wait(DelayAfterText);
}

// The caller's waits go around the configured ones: Done(a, b) waits a, then DelayBeforeDone, then
// DelayAfterDone, then b.
void TProgBar::Done(int waitBefore, int waitAfter) {
    Wait(waitBefore);
    Wait(DelayBeforeDone);
    if (EventHandler) EventHandler(*this, kProgressDone, 0, 0, "");
    if (display_) display_(0, 0, 0, 0, 1, "");
    Wait(DelayAfterDone);
    Wait(waitAfter);
}

void TProgBar::FileName(const std::string& name) {
    if (EventHandler) EventHandler(*this, kProgressFileName, 0, 0, name);
    Wait(0);
}
