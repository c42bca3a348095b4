// Turns progress events of a transfer (position, text, done, file name) into calls of up to
// two sinks, keeping the windows alive with a message-pumping wait around every event.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

enum ProgressEventKind { kProgressPosition = 1, kProgressText = 2, kProgressDone = 3, kProgressFileName = 5 };

// The display procedure's shape: mode 0 sets the range (low..high), position and step of the
// bars; mode 1 advances them.
using DisplayProcedure = std::function<void(int mode, int low, int high, int position, int step, const std::string& text)>;
class TProgBar;
using ProgressEventHandler = std::function<void(TProgBar& sender, int kind, int value, int total, const std::string& text)>;
// The wait around events: pumps the thread's messages for that many milliseconds (0: once).
using ProgressWait = std::function<void(int milliseconds)>;

class TProgBar {
public:
    TProgBar(DisplayProcedure display, ProgressWait wait);
    ~TProgBar();
    TProgBar(const TProgBar&) = delete;
    TProgBar& operator=(const TProgBar&) = delete;

    void Position(int32_t position, int32_t total);
    void Text(const std::string& text);
    void Done(int waitBefore, int waitAfter);
    void FileName(const std::string& name);

    ProgressEventHandler EventHandler;  // empty in the launcher
    int32_t DelayBeforePosition = 0, DelayAfterPosition = 0;
    int32_t DelayBeforeText = 0, DelayAfterText = 0;
    int32_t DelayBeforeDone = 0, DelayAfterDone = 0;
    bool StopRequested = false;  // polled by the producer after every chunk

private:
    void Wait(int milliseconds) {
        if (wait_) wait_(milliseconds);
    }
    DisplayProcedure display_;
    ProgressWait wait_;
};

// The activity bar's position: 1, 2, 3, 4, 5, 0, 1, ... over the whole run.
class ActivityCounter {
public:
    int Next() {
        if (++value_ > 5) value_ = 0;
        return value_;
    }

private:
    int value_ = 0;
};
