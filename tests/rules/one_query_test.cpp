// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "shared/rules/one_query.hpp"
#include "float_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using blend::test::hex;
using blend::test::hex_list;
using blend::test::inf;
using blend::test::nan;

// find_interval: the position before the clamp.

struct position_case {
    const char* name;
    int n;
    double x[4];
    double q;
    int position;
};

constexpr position_case position_cases[] = {
    // rising: the largest j with x(j) < q
    {"rising, before", 4, {0, 1, 5, 6}, -1, 0},
    {"rising, first edge", 4, {0, 1, 5, 6}, 0, 1},
    {"rising, first segment", 4, {0, 1, 5, 6}, 0.5, 1},
    {"rising, inside", 4, {0, 1, 5, 6}, 2, 2},
    {"rising, interior edge", 4, {0, 1, 5, 6}, 5, 2},
    {"rising, last segment", 4, {0, 1, 5, 6}, 5.5, 3},
    {"rising, last edge", 4, {0, 1, 5, 6}, 6, 4},
    {"rising, beyond", 4, {0, 1, 5, 6}, 8, 4},
    {"n = 2, before", 2, {0, 1}, -1, 0},
    {"n = 2, inside", 2, {0, 1}, 0.5, 1},
    {"n = 2, beyond", 2, {0, 1}, 7, 2},
    // falling: the largest j with x(j) >= q
    {"falling, before", 4, {6, 5, 1, 0}, 7, 0},
    {"falling, first edge", 4, {6, 5, 1, 0}, 6, 1},
    {"falling, first segment", 4, {6, 5, 1, 0}, 5.5, 1},
    {"falling, interior edge", 4, {6, 5, 1, 0}, 5, 2},
    {"falling, inside", 4, {6, 5, 1, 0}, 2, 2},
    {"falling, last edge", 4, {6, 5, 1, 0}, 0, 4},
    {"falling, beyond", 4, {6, 5, 1, 0}, -1, 4},
    // repeated edges: below the first copy
    {"repeat inside, on it", 4, {0, 1, 1, 2}, 1, 1},
    {"repeat inside, above it", 4, {0, 1, 1, 2}, 1.5, 3},
    {"repeat at the end, on it", 4, {0, 1, 2, 2}, 2, 4},
    {"repeat at the end, beyond", 4, {0, 1, 2, 2}, 3, 4},
    // NaN and infinite queries
    {"rising, NaN", 4, {0, 1, 5, 6}, nan, 0},
    {"falling, NaN", 4, {6, 5, 1, 0}, nan, 4},
    {"rising, +inf", 4, {0, 1, 5, 6}, inf, 4},
    {"rising, -inf", 4, {0, 1, 5, 6}, -inf, 0},
    {"falling, +inf", 4, {6, 5, 1, 0}, inf, 0},
    {"falling, -inf", 4, {6, 5, 1, 0}, -inf, 4},
    // the direction of the search is x(1) < x(n) alone
    {"NaN last edge searches as falling", 3, {0, 1, nan}, 0.5, 3},
    // x(1) == x(n), possible with a NaN between: the test against x(1) comes first
    {"first and last edges equal, q on them", 3, {1, nan, 1}, 1, 1},
};

TEST(FindInterval, Table)
{
    for (const position_case& c : position_cases) {
        EXPECT_EQ(blend::find_interval(c.x, c.n, c.q), c.position)
            << c.name << ": x = " << hex_list(c.x, c.n) << ", q = " << hex(c.q);
    }
}

// The uniform-grid segment: trunc((q - x(1)) / h) + 1 as an exact whole
// number, then the clamp. Only x(1) and x(2) are read, so n may be large.

struct grid_case {
    const char* name;
    int n;
    double x1, x2;
    double q;
    int segment;
};

constexpr double two_31 = 2147483648.0;
constexpr double two_32 = 4294967296.0;
constexpr int int_max = std::numeric_limits<std::int32_t>::max();

constexpr grid_case grid_cases[] = {
    // inside
    {"first segment", 3, 0, 1, 0.999, 1},
    {"second segment starts", 3, 0, 1, 1, 2},
    {"quotient n - 2 keeps the last segment", 10, 0, 1, 8, 9},
    {"just below n - 2", 10, 0, 1, 7.999, 8},
    // beyond either end, however far
    {"quotient -1", 3, 0, 1, -1, 1},
    {"quotient 1e10", 3, 0, 1, 1e10, 2},
    {"quotient 2^31 - 1", 3, 0, 1, two_31 - 1, 2},
    {"quotient 2^31", 3, 0, 1, two_31, 2},
    {"quotient -2^31", 3, 0, 1, -two_31, 1},
    {"quotient 1e300", 3, 0, 1, 1e300, 2},
    {"quotient -1e300", 3, 0, 1, -1e300, 1},
    // quotients whose low 32 bits land inside the grid
    {"2^32 + 3.5 is beyond, not segment 4", 10, 0, 1, two_32 + 3.5, 9},
    {"-2^32 + 5.5 is before, not segment 6", 10, 0, 1, -two_32 + 5.5, 1},
    // special quotients
    {"+inf", 3, 0, 1, inf, 2},
    {"-inf", 3, 0, 1, -inf, 1},
    {"NaN", 3, 0, 1, nan, 1},
    // falling spacing
    {"falling, t = 0.5", 4, 3, 2, 2.5, 1},
    {"falling, t = 4", 4, 3, 2, -1, 3},
    {"falling, t = -1", 4, 3, 2, 4, 1},
    {"falling, q = +inf", 4, 3, 2, inf, 1},
    {"falling, q = -inf", 4, 3, 2, -inf, 3},
    // the largest grid the counts allow
    {"n = 2^31 - 1, inside", int_max, 0, 1, two_31 - 3.5, int_max - 2},
    {"n = 2^31 - 1, quotient n - 2", int_max, 0, 1, two_31 - 3, int_max - 1},
    {"n = 2^31 - 1, far beyond", int_max, 0, 1, 1e12, int_max - 1},
};

TEST(UniformSegment, Table)
{
    for (const grid_case& c : grid_cases) {
        const double x[2] = {c.x1, c.x2};
        const blend::uniform_grid grid(x, c.n);
        EXPECT_EQ(grid.segment(c.q), c.segment)
            << c.name << ": n = " << c.n << ", x(1..2) = " << hex_list(x, 2) << ", q = " << hex(c.q);
    }
}

// From query to value: segment, weight and blend, by either method.

enum method { search, uniform };

struct blend_case {
    const char* name;
    method how;
    int n;
    double x[4];
    double y[4];
    double q;
    int segment;
    double w;
    double value;
};

constexpr blend_case blend_cases[] = {
    // rising, unequally spaced
    {"search inside", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 2, 2, 0.75, 1.5},
    {"grid extends the last segment back", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 2, 3, 4, 0},
    {"search before", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, -1, 1, 2, -1},
    {"grid before", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, -1, 1, 2, -1},
    {"search beyond", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 8, 3, -2, 6},
    {"grid beyond", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 8, 3, -2, 6},
    {"search on an interior edge", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 5, 2, 0, 3},
    {"grid on an interior edge", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 5, 3, 1, 3},
    {"search on the last edge", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 6, 3, 0, 4},
    {"grid on the last edge", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 6, 3, 0, 4},
    {"search on the first edge", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 0, 1, 1, 0},
    {"grid on the first edge", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, 0, 1, 1, 0},
    // falling
    {"falling, search inside", search, 4, {6, 5, 1, 0}, {4, 3, 1, 0}, 2, 2, 0.25, 1.5},
    {"falling, search on an interior edge", search, 4, {6, 5, 1, 0}, {4, 3, 1, 0}, 5, 2, 1, 3},
    {"falling, search before", search, 4, {6, 5, 1, 0}, {4, 3, 1, 0}, 7, 1, 2, 5},
    {"falling, search beyond", search, 4, {6, 5, 1, 0}, {4, 3, 1, 0}, -1, 3, -1, -1},
    {"falling grid, t = 0.5", uniform, 4, {3, 2, 1, 0}, {30, 20, 10, 0}, 2.5, 1, 0.5, 25},
    {"falling grid, t = 4", uniform, 4, {3, 2, 1, 0}, {30, 20, 10, 0}, -1, 3, -1, -10},
    {"falling grid, t = -1", uniform, 4, {3, 2, 1, 0}, {30, 20, 10, 0}, 4, 1, 2, 40},
    // 1 - w is formed from the rounded w
    {"1 - w rounding, search", search, 2, {0, 10}, {0, 1}, 1, 1, 0.9, 0.09999999999999998},
    {"1 - w rounding, grid", uniform, 2, {0, 10}, {0, 1}, 1, 1, 0.9, 0.09999999999999998},
    // n = 2: segment 1 for everything
    {"n = 2 before", search, 2, {0, 1}, {1, 3}, -1, 1, 2, -1},
    {"n = 2 inside", uniform, 2, {0, 1}, {1, 3}, 0.5, 1, 0.5, 2},
    {"n = 2 beyond, search", search, 2, {0, 1}, {1, 3}, 7, 1, -6, 15},
    {"n = 2 beyond, grid", uniform, 2, {0, 1}, {1, 3}, 7, 1, -6, 15},
    // repeated edges
    {"repeat: search takes the first copy", search, 4, {0, 1, 1, 2}, {0, 10, 20, 30}, 1, 1, 0, 10},
    {"repeat: search below it", search, 4, {0, 1, 1, 2}, {0, 10, 20, 30}, 0.5, 1, 0.5, 5},
    {"repeat: search above it", search, 4, {0, 1, 1, 2}, {0, 10, 20, 30}, 1.5, 3, 0.5, 25},
    {"repeat: grid on it, zero width", uniform, 4, {0, 1, 1, 2}, {0, 10, 20, 30}, 1, 2, nan, nan},
    {"repeat: grid above it, zero width", uniform, 4, {0, 1, 1, 2}, {0, 10, 20, 30}, 1.5, 2, -inf, nan},
    {"repeat at the end: on it", search, 4, {0, 1, 2, 2}, {0, 10, 20, 30}, 2, 3, nan, nan},
    {"repeat at the end: beyond", search, 4, {0, 1, 2, 2}, {0, 10, 20, 30}, 3, 3, -inf, nan},
    {"repeat at the end: inside", search, 4, {0, 1, 2, 2}, {0, 10, 20, 30}, 1.5, 2, 0.5, 15},
    // a value with weight 0 still counts
    {"inf times weight 0", search, 4, {0, 1, 2, 3}, {5, inf, 7, 8}, 2, 2, 0, nan},
    {"inf with weight 1", search, 4, {0, 1, 2, 3}, {5, inf, 7, 8}, 1, 1, 0, inf},
    // NaN and infinite queries
    {"NaN, rising search", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, nan, 1, nan, nan},
    {"NaN, falling search", search, 4, {6, 5, 1, 0}, {4, 3, 1, 0}, nan, 3, nan, nan},
    {"NaN, grid", uniform, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, nan, 1, nan, nan},
    {"+inf, search", search, 2, {0, 1}, {-1, 3}, inf, 1, -inf, inf},
    {"+inf, grid", uniform, 2, {0, 1}, {-1, 3}, inf, 1, -inf, inf},
    {"-inf, search", search, 2, {0, 1}, {-1, 3}, -inf, 1, inf, -inf},
    {"-inf, grid", uniform, 2, {0, 1}, {-1, 3}, -inf, 1, inf, -inf},
    {"+inf, last of four", search, 4, {0, 1, 5, 6}, {0, 1, 3, 4}, inf, 3, -inf, nan},
    // huge quotient: the grid agrees with the search
    {"1e10, search", search, 3, {0, 1, 2}, {0, 10, 30}, 1e10, 2, -9999999998, 199999999990},
    {"1e10, grid", uniform, 3, {0, 1, 2}, {0, 10, 30}, 1e10, 2, -9999999998, 199999999990},
    // NaN at the end of the edges
    {"NaN last edge", search, 3, {0, 1, nan}, {0, 1, 2}, 0.5, 2, nan, nan},
};

TEST(SegmentAndBlend, Table)
{
    for (const blend_case& c : blend_cases) {
        SCOPED_TRACE(::testing::Message() << c.name << ": x = " << hex_list(c.x, c.n)
                                          << ", y = " << hex_list(c.y, c.n) << ", q = " << hex(c.q));
        const std::int32_t method = c.how == search ? 0 : 1;
        const int k = blend::one_query_segment(c.x, c.n, c.q, method);
        ASSERT_EQ(k, c.segment);
        const double w = blend::segment_weight(c.x, k, c.q);
        EXPECT_SAME_DOUBLE(w, c.w);
        EXPECT_SAME_DOUBLE(blend::blend(c.y[k - 1], c.y[k], w), c.value);
        EXPECT_SAME_DOUBLE(blend::one_query(c.x, c.n, c.y, c.q, method), c.value);
    }
}

// 0.1 * 0.9 + 1.6 * (1 - 0.9): the two products rounded on their own sum to
// exactly 0.25, while either fused form gives the double just below. A build
// that contracts a*b + c fails here. Every input is a fresh volatile read, so
// the compiler can neither fold the blend at compile time (where it rounds
// exactly whatever the flags) nor share its products with the fused forms.
// a * b + c rounded once, as a fused multiply-add gives it, without the C
// library's fma (MinGW-w64's rounds twice, through x87 extended precision):
// the product split exactly into two doubles (Dekker), the sum's error kept
// (Knuth), one rounding at the end. Exact but for rare ties, none of which
// the case below comes near.
double fused_multiply_add(double a, double b, double c)
{
    const auto split = [](double x, double& high, double& low) {
        const double t = 134217729.0 * x;  // 2^27 + 1
        high = t - (t - x);
        low = x - high;
    };
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    const double p = a * b;
    const double p_error = ((ah * bh - p) + ah * bl + al * bh) + al * bl;  // a * b = p + p_error
    const double s = p + c;
    const double c_part = s - p;
    const double s_error = (p - (s - c_part)) + (c - c_part);  // p + c = s + s_error
    return s + (s_error + p_error);
}

TEST(SegmentAndBlend, ProductsAreRoundedBeforeTheSum)
{
    volatile double opaque[4] = {0, 10, 0.1, 1.6};
    const auto weight = [&] {
        const double x[2] = {opaque[0], opaque[1]};
        return blend::segment_weight(x, 1, 1.0);
    };
    const double value = blend::blend(opaque[2], opaque[3], weight());

    const double w = weight(), v = 1.0 - w;
    ASSERT_FALSE(blend::test::same_double(fused_multiply_add(opaque[2], w, opaque[3] * v), 0.25))
        << "the case no longer tells";
    ASSERT_FALSE(blend::test::same_double(fused_multiply_add(opaque[3], v, opaque[2] * w), 0.25))
        << "the case no longer tells";
    EXPECT_SAME_DOUBLE(value, 0.25);
}

}  // namespace
