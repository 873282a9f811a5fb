// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "shared/rules/edges.hpp"
#include "float_check.hpp"
#include "guarded_pages.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using blend::test::inf;
using blend::test::nan;

struct edge_case {
    const char* name;
    int n;
    double x[4];
    bool passes;
};

constexpr edge_case edge_cases[] = {
    // the first pair fixes the direction and must differ
    {"two rising", 2, {0, 1}, true},
    {"two falling", 2, {1, 0}, true},
    {"equal pair", 2, {1, 1}, false},
    {"equal pair, rising after it", 3, {1, 1, 2}, false},
    {"-0 then +0", 3, {-0.0, 0.0, 1}, false},
    // repeated values: a zero difference has sign +1
    {"rising, repeat inside", 4, {0, 1, 1, 2}, true},
    {"rising, repeat at the end", 4, {0, 1, 2, 2}, true},
    {"falling, repeat inside", 4, {3, 2, 2, 1}, false},
    {"falling, repeat at the end", 4, {3, 2, 1, 1}, false},
    {"falling, +0 then -0", 3, {1, 0.0, -0.0}, false},
    // change of direction
    {"rising, then down", 3, {0, 1, 0.5}, false},
    {"falling, then up", 3, {1, 0, 0.5}, false},
    {"rising, down at the end", 4, {0, 1, 2, 1.5}, false},
    {"falling, up at the end", 4, {3, 2, 1, 1.5}, false},
    // NaN differences have sign +1
    {"rising through NaN", 4, {0, 1, nan, 2}, true},
    {"falling into NaN", 3, {1, 0, nan}, false},
    {"NaN first difference counts rising", 3, {nan, 0, 1}, true},
    {"NaN first, then down", 3, {nan, 0, -1}, false},
    {"all NaN", 3, {nan, nan, nan}, true},
    // infinities: differences, not comparisons
    {"from -inf", 3, {-inf, 0, 1}, true},
    {"+inf repeated", 3, {inf, inf, inf}, true},
    {"falling to -inf", 3, {5, 4, -inf}, true},
    {"falling, -inf repeated", 3, {1, -inf, -inf}, false},
};

TEST(EdgesMonotonic, Table)
{
    for (const edge_case& c : edge_cases) {
        EXPECT_EQ(blend::edges_monotonic(c.x, c.n), c.passes)
            << c.name << ": x = " << blend::test::hex_list(c.x, static_cast<std::size_t>(c.n));
    }
}

// The check goes through the differences several at a time and looks for a
// failure once per block, so every difference, every kind of value and every
// placement of the vector is held against the rule written one difference at
// a time. The vector is put flush against an inaccessible page at either end:
// a read outside x(1..n) ends the test with a fault.

double read_edge(const unsigned char* x, int i)
{
    double v;
    std::memcpy(&v, x + std::size_t(i) * sizeof v, sizeof v);
    return v;
}

int sign_of(double d) { return d < 0 ? -1 : 1; }

bool scalar_rule(const unsigned char* x, int n)
{
    const double first = read_edge(x, 1) - read_edge(x, 0);
    if (first == 0) return false;
    for (int i = 2; i < n; ++i) {
        if (sign_of(read_edge(x, i) - read_edge(x, i - 1)) != sign_of(first)) return false;
    }
    return true;
}

// Where the vector starts: `from_start` bytes past the page's start, or
// ending `before_end` bytes before its end. Offsets 4 and 12 put it 4 bytes
// off a 16-byte boundary.
struct placement {
    const char* name;
    bool at_start;
    std::size_t offset;
};

constexpr placement placements[] = {
    {"at the start", true, 0},      {"4 past the start", true, 4},
    {"8 past the start", true, 8},  {"12 past the start", true, 12},
    {"at the end", false, 0},       {"4 before the end", false, 4},
};

class EdgesMonotonicSweep : public ::testing::Test {
protected:
    // Every placement of x; false after the first disagreement, with the
    // vector in hex and where it was.
    ::testing::AssertionResult agrees(const char* what, const std::vector<double>& x)
    {
        const int n = int(x.size());
        const std::size_t bytes = x.size() * sizeof(double);
        for (const placement& p : placements) {
            unsigned char* at =
                p.at_start ? page_.begin() + p.offset : page_.end() - p.offset - bytes;
            std::memcpy(at, x.data(), bytes);
            const bool expected = scalar_rule(at, n);
            const bool actual = blend::edges_monotonic(reinterpret_cast<const double*>(at), n);
            if (actual != expected) {
                return ::testing::AssertionFailure()
                       << what << ", n = " << n << ", " << p.name << ": gives " << actual
                       << ", the rule " << expected
                       << "; x = " << blend::test::hex_list(x.data(), x.size());
            }
        }
        return ::testing::AssertionSuccess();
    }

    static std::vector<double> rising(int n)
    {
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) x[std::size_t(i)] = 0.5 * i - 3;
        return x;
    }

    static std::vector<double> falling(int n)
    {
        std::vector<double> x = rising(n);
        for (double& v : x) v = -v;
        return x;
    }

    // One writable page between two that fault on any access.
    blend::test::guarded_pages page_;
};

constexpr int longest = 200;

constexpr double specials[] = {nan, inf, -inf, 0.0, -0.0};
const char* const special_names[] = {"NaN", "+inf", "-inf", "+0", "-0"};

// Each difference from the third on, in turn, given the wrong sign: the
// first failure at every place in a block and in the tail, and vectors that
// pass one difference short of it.
TEST_F(EdgesMonotonicSweep, OneWrongDifferenceAtEveryPlace)
{
    ASSERT_TRUE(page_.usable());
    for (int n = 2; n <= longest; ++n) {
        for (bool up : {true, false}) {
            const std::vector<double> base = up ? rising(n) : falling(n);
            ASSERT_TRUE(agrees(up ? "rising" : "falling", base));
            for (int i = 2; i < n; ++i) {
                // Rising: a step back, then the climb resumes from there.
                // Falling: a repeat, and separately a step up.
                const std::vector<double> steps =
                    up ? std::vector<double>{-0.25} : std::vector<double>{0.0, 0.25};
                for (double step : steps) {
                    std::vector<double> x = base;
                    const double shift = base[std::size_t(i - 1)] - base[std::size_t(i)] + step;
                    for (int j = i; j < n; ++j) x[std::size_t(j)] += shift;
                    const char* what = up ? "rising, one step back" : "falling, one step not down";
                    ASSERT_TRUE(agrees(what, x)) << "at position " << i + 1;
                }
            }
        }
    }
}

// NaN, infinities and both zeros at every position, alone and as an equal
// pair, in both directions: NaN differences pass rising and fail falling,
// +0 - (-0) and (+inf) - (+inf) are not negative.
TEST_F(EdgesMonotonicSweep, SpecialValuesAtEveryPosition)
{
    ASSERT_TRUE(page_.usable());
    for (int n = 2; n <= longest; ++n) {
        for (bool up : {true, false}) {
            const std::vector<double> base = up ? rising(n) : falling(n);
            for (std::size_t s = 0; s < std::size(specials); ++s) {
                const std::string what =
                    std::string(up ? "rising" : "falling") + ", " + special_names[s];
                for (int i = 0; i < n; ++i) {
                    std::vector<double> x = base;
                    x[std::size_t(i)] = specials[s];
                    ASSERT_TRUE(agrees(what.c_str(), x)) << "at position " << i + 1;
                    if (i + 1 < n) {
                        x[std::size_t(i + 1)] = specials[s];
                        ASSERT_TRUE(agrees((what + " twice").c_str(), x))
                            << "at position " << i + 1;
                    }
                }
            }
            // +0 then -0: a difference of -0, which is not negative.
            for (int i = 1; i < n; ++i) {
                std::vector<double> x = base;
                x[std::size_t(i - 1)] = 0.0;
                x[std::size_t(i)] = -0.0;
                ASSERT_TRUE(agrees(up ? "rising, +0 then -0" : "falling, +0 then -0", x))
                    << "at position " << i + 1;
            }
        }
    }
}

// Vectors drawn from few values, specials among them, so that passing and
// failing vectors and several failures in one block all come up.
TEST_F(EdgesMonotonicSweep, RandomVectors)
{
    ASSERT_TRUE(page_.usable());
    std::mt19937_64 rng(20261222);
    std::uniform_int_distribution<int> length(2, longest);
    std::uniform_int_distribution<int> pick(0, 99);
    long passed = 0;
    for (int round = 0; round < 40000; ++round) {
        const int n = length(rng);
        const bool up = round % 2 == 0;
        // How rarely a difference goes against the direction: from about
        // once per vector to about once per thousand differences.
        const int rarity = 1 + round % 7 * 150;
        std::uniform_int_distribution<int> against(0, rarity);
        std::vector<double> x(static_cast<std::size_t>(n));
        double v = pick(rng) - 50;
        for (int i = 0; i < n; ++i) {
            const int r = pick(rng);
            if (r < 2) {
                x[std::size_t(i)] = specials[std::size_t(r + pick(rng) % 4) % std::size(specials)];
                continue;
            }
            const double step = r < 10 ? 0.0 : (r % 3 + 1) * 0.5;
            v += (up ? 1 : -1) * (against(rng) == 0 ? -step - 0.5 : step);
            x[std::size_t(i)] = v;
        }
        ASSERT_TRUE(agrees("random", x)) << "round " << round;
        passed += scalar_rule(reinterpret_cast<const unsigned char*>(x.data()), n);
    }
    // Both answers must have come up often enough to mean something.
    EXPECT_GT(passed, 2000);
    EXPECT_LT(passed, 38000);
}

}  // namespace
