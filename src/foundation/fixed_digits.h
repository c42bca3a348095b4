// Decimal text of a double with a fixed number of decimals, as the C library's "%.*f" writes it
// in the "C" locale: the exact binary value rounded to the nearest, ties to even. Written here
// so that the launcher does not carry a whole printf for a handful of numbers.
#pragma once
#include <string>

// `value` must be finite; a negative value (also -0.0) is written with a leading minus.
// `decimals` from 0 to 60.
std::string FixedDigits(double value, int decimals);
