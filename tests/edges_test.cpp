/*
 * Runs one table of short edge vectors through interp::edges_monotonic and compares each verdict
 * with the row's expected one. The rows pin down the sign rule at its corners: repeats, signed
 * zeros, NaN and infinities. A new case needs only a new row.
 */
#include "shared/edges.hpp"
#include "float_check.hpp"

#include <gtest/gtest.h>

namespace {

using blendtest::inf;
using blendtest::nan;

struct edge_case {
    const char* name;
    // Count of leading entries of x that are passed on, at most 4; the unused tail is zero-filled
    // and must stay out of the check.
    int n;
    double x[4];
    bool passes;
};

// Example: {3, 2, 2, 1} has differences -1, 0, -1, and the 0 counts as +1 against a falling start,
// so it fails. {inf, inf, inf} passes although its values are equal, because inf - inf is NaN, not
// 0.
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
        // A mismatch does not end the loop, so one run reports every failing row.
        EXPECT_EQ(interp::edges_monotonic(c.x, c.n), c.passes)
            << c.name << ": x = " << blendtest::hex_list(c.x, static_cast<std::size_t>(c.n));
    }
}

}  // namespace
