/*
 * Tests that FixedDigits writes a double with a given count of decimals exactly as the C library's
 * "%.*f" does, rounding the exact binary value to the nearest result with ties going to even.
 */
#include "foundation/fixed_digits.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Printed(double value, int decimals) {
    // 400 bytes hold the longest case used, -DBL_MAX with 30 decimals: a sign, 309 integer digits,
    // the point and 30 decimals make 341 characters.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

TEST(FixedDigits, WritesTheExactValueRoundedToNearestWithTiesToEven) {
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.0, 0, "0"},
        {0.0, 2, "0.00"},
        {-0.0, 1, "-0.0"},
        {-0.001, 2, "-0.00"},
        {0.5, 0, "0"},    // ties go to the even neighbour
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {1.005, 2, "1.00"},  // the double lies below 1.005
        {0.1, 20, "0.10000000000000000555"},
        {9.995, 2, "9.99"},
        {9.9951, 2, "10.00"},
        {999.96, 1, "1000.0"},
        {1536.0 / 1024, 1, "1.5"},
        {123456789.0, 2, "123456789.00"},
        {1e22, 0, "10000000000000000000000"},
        {1e23, 0, "99999999999999991611392"},
        {-2.675, 2, "-2.67"},
        {5e-324, 3, "0.000"},
        {4.9406564584124654e-324, 60, "0.000000000000000000000000000000000000000000000000000000000000"},
        {0.000123456789, 8, "0.00012346"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with " + std::to_string(c.decimals));
        EXPECT_EQ(FixedDigits(c.value, c.decimals), c.expected);
    }
}

// The C library is the reference: many values of every magnitude, every count of decimals.
TEST(FixedDigits, MatchesTheCLibraryEverywhere) {
    // A fixed seed gives the same 20000 values on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> exponents(-70, 70);
    std::uniform_real_distribution<double> fractions(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        // A fraction in (-1, 1) scaled by 2 to a power from -70 to 70, while the decimals cycle
        // from 0 to 40.
        const double value = std::ldexp(fractions(random), exponents(random));
        const int decimals = i % 41;
        ASSERT_EQ(FixedDigits(value, decimals), Printed(value, decimals)) << value << " with " << decimals;
    }
    // 0.05, 0.15, 0.25 and 0.35 lie on or near the halfway point at one decimal, and 1e15 + 0.5 is
    // an exact tie at zero decimals.
    for (double value : {DBL_MAX, -DBL_MAX, DBL_MIN, 1.0 / 3, 2.0 / 3, 0.05, 0.15, 0.25, 0.35, 1e15 + 0.5}) {
        for (int decimals : {0, 1, 2, 17, 30}) {
            EXPECT_EQ(FixedDigits(value, decimals), Printed(value, decimals)) << value << " with " << decimals;
        }
    }
}
