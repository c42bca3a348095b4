/*
 * Polls a condition until it holds or time runs out, optionally pumping this thread's messages
 * between polls; unsigned tick subtraction survives the counter wrapping around.
 */
#include "polling.h"

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, WhileWaiting between) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        if (between == WhileWaiting::kPumpMessages) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        }
        Sleep(50);
    }
}
