#include "foundation/system_random.h"

#include <windows.h>
// RtlGenRandom (advapi32's SystemFunction036): the generator behind rand_s, without the C
// runtime's wrapper.
#include <ntsecapi.h>

uint64_t SystemRandom64() {
    uint64_t bits = 0;
    RtlGenRandom(&bits, sizeof bits);
    return bits;
}
