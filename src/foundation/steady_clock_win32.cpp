/*
 * GetTickCount supplies milliseconds since system start, wrapping after about 49.7 days.
 */
#include "foundation/steady_clock.h"

#include <windows.h>

uint32_t SteadyMilliseconds() {
    return GetTickCount();
}
