// Waits that keep the thread's windows alive: every wait of the launcher dispatches the
// pending window messages while it passes.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary origin, from the high-resolution performance counter.
int64_t MilliClock();
// Removes and dispatches every pending message of the thread, then sleeps sleepMs. A quit
// message is not swallowed: it is posted again and the pump stops, so that the message loop
// that owns the thread still sees it.
void ProcessMessages(unsigned sleepMs);
// The sleep per pump of YieldX: stepMs, or when that is 0, durationMs / 10 clamped to 1..25.
unsigned YieldStep(unsigned stepMs, int64_t durationMs);
// Pumps messages (sleeping YieldStep between pumps) until durationMs have passed; pumps at
// least once.
void YieldX(unsigned stepMs, int64_t durationMs);

// Dispatches the waiting messages at most once per interval: often enough that the windows stay
// alive, seldom enough that a loop of many short steps (a read of 8 KB from a fast server) is
// not slowed down by asking the system for messages after every step.
class MessagePacer {
public:
    explicit MessagePacer(unsigned intervalMs) : intervalMs_(intervalMs) {}
    // ProcessMessages(0) when the interval has passed since the last pump (the first call pumps).
    void Pump();

private:
    unsigned intervalMs_;
    uint32_t lastPump_ = 0;
    bool pumped_ = false;
};
