// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The grids, queries and placements on which each method's kernels and
// blend_vector are held to the one-query rule, bit for bit.

#include "exact_doubles.hpp"
#include "placed_doubles.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <iterator>
#include <vector>

namespace blend::test {

struct grid_case {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
};

inline const std::vector<grid_case>& grids()
{
    static const std::vector<grid_case> cases{
        // equally spaced
        {"rising", {-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2}, {3, -1, 4, 1, -5, 9, 2, -6, 5}},
        {"falling", {3, 2, 1, 0}, {30, 20, 10, 0}},
        {"two edges", {0, 1}, {1, 3}},
        // not equally spaced: the uniform grid extends the segment it picks
        {"unequal", {0, 1, 3, 7}, {10, 20, 45, 30}},
        // zero-width segment 2, which the uniform grid picks at q in [1, 2)
        {"repeated", {0, 1, 1, 2}, {0, 10, 20, 30}},
    };
    return cases;
}

// Queries spread over and beyond the edges, as fractions of the span.
inline std::vector<double> ordinary_queries(const grid_case& g, std::size_t m)
{
    static const double fractions[] = {0.3,  -0.3, 0.05, 0.5,   1.0,  1.7, 0.0,
                                       0.77, 0.25, 0.999, 0.61, 1.0 / 3, 0.9};
    const double lo = g.x.front();
    const double span = g.x.back() - lo;
    std::vector<double> q(m);
    for (std::size_t j = 0; j < m; ++j) q[j] = lo + fractions[j % std::size(fractions)] * span;
    return q;
}

// Runs one kernel on queries placed at xi_offset into results at yi_offset
// and checks every result against the one-query rule, and that nothing
// outside yi(1..m) was written.
template <class Kernel>
void expect_one_query_results(const grid_case& g, const std::vector<double>& queries,
                              std::size_t xi_offset, std::size_t yi_offset, std::int32_t method,
                              Kernel&& kernel)
{
    const std::size_t m = queries.size();
    placed_doubles xi(m, xi_offset);
    placed_doubles yi(m, yi_offset);
    xi.assign(queries);
    kernel(xi.data(), yi.data(), static_cast<std::int32_t>(m));
    for (std::size_t j = 0; j < m; ++j) {
        const double expected = one_query(g.x, g.y, queries[j], method);
        EXPECT_TRUE(same_double(yi.get(j), expected))
            << g.name << ", m = " << m << ", xi +" << xi_offset << ", yi +" << yi_offset
            << ", query " << j + 1 << " " << std::hexfloat << queries[j] << ": got " << yi.get(j)
            << ", expected " << expected;
    }
    EXPECT_TRUE(yi.untouched_outside(m))
        << g.name << ", m = " << m << ", xi +" << xi_offset << ", yi +" << yi_offset;
}

// Past a 64-byte boundary: every lead-in of the 2-, 4- and 8-lane paths, and
// a vector that is not even 8-byte aligned.
inline constexpr std::size_t offsets[] = {0, 8, 16, 24, 32, 40, 48, 56, 4};

// Edges and values 4 bytes off; the values sit 12 bytes past a 32-byte
// boundary, so the two vectors are placed differently.
inline constexpr std::size_t edges_offset = 4;
inline constexpr std::size_t values_offset = 12;

}  // namespace blend::test
