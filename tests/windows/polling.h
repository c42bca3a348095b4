// Waiting in a test for what another process or thread does: the condition is polled.
#pragma once
#include <windows.h>

#include <functional>

enum class WhileWaiting {
    kSleep,          // the test thread only sleeps between polls
    kPumpMessages,   // it also dispatches its own windows' messages, which the condition may need
};

// Polls `condition` every 50 ms until it holds (true) or the time is up (false).
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 15000,
               WhileWaiting between = WhileWaiting::kSleep);
