// Unpredictable bits from the operating system, for seeding.
#pragma once
#include <cstdint>

uint64_t SystemRandom64();
