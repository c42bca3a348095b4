/*
 * Provides a millisecond clock and waits that dispatch messages. ProcessMessages drains the queue,
 * and YieldX repeats it with sleeps until a MilliClock deadline. MessagePacer limits how often
 * pumping happens, using GetTickCount.
 */
#include "foundation/message_pump_win32.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>


namespace {

// Milliseconds per counter tick, asked once; 0 when the system has no performance counter.
double MillisecondsPerTick() {
    // The static lambda runs only once, on the first call.
    static const double factor = [] {
        LARGE_INTEGER frequency{};
        if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0.0;
        return 1000.0 / static_cast<double>(frequency.QuadPart);
    }();
    return factor;
}

}  // namespace

int64_t MilliClock() {
    const double factor = MillisecondsPerTick();
    LARGE_INTEGER counter{};
    if (factor == 0.0 || !QueryPerformanceCounter(&counter))
        return static_cast<int64_t>(GetTickCount());
    // Ticks are multiplied by milliseconds per tick and rounded; a 10 MHz counter gives 0.0001 ms
    // per tick.
    return std::llround(static_cast<double>(counter.QuadPart) * factor);
}

void ProcessMessages(unsigned sleepMs) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (sleepMs > 0) Sleep(sleepMs);
}

unsigned YieldStep(unsigned stepMs, int64_t durationMs) {
    if (stepMs != 0) return stepMs;
    // For example, a duration of 100 gives 10 ms sleeps, 1000 gives 25, and 5 gives 1.
    return static_cast<unsigned>(std::clamp<int64_t>(durationMs / 10, 1, 25));
}

void YieldX(unsigned stepMs, int64_t durationMs) {
    const unsigned step = YieldStep(stepMs, durationMs);
    const int64_t target = MilliClock() + durationMs;
    do {
        // The do-while pumps at least once, even when the duration is zero or negative.
        ProcessMessages(step);
    } while (MilliClock() < target);
}

void MessagePacer::Pump() {
    const uint32_t now = GetTickCount();
    // The unsigned subtraction keeps the interval check right across a tick-count wraparound.
    if (pumped_ && now - lastPump_ < intervalMs_) return;
    ProcessMessages(0);
    lastPump_ = now;
    pumped_ = true;
}
