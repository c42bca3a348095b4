/*
 * Builds 64 bits from two std::random_device draws, one shifted into the high half.
 */
#include "foundation/system_random.h"

#include <random>

uint64_t SystemRandom64() {
    std::random_device device;
    return static_cast<uint64_t>(device()) << 32 | device();
}
