// A clock for measuring spans: milliseconds from an arbitrary start, never set back, wrapping
// at 2^32 (spans are taken as differences of unsigned values).
#pragma once
#include <cstdint>

uint32_t SteadyMilliseconds();
