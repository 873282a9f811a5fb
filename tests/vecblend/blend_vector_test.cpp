// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// blend_vector, the vecblend entry: its method choice and its search method
// against the one-query rule, bit for bit, in every placement of the query
// and result vectors, and values worked by hand on unequal edges.

#include "shared/kernels/kernel_sets.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/kernels/search_plan.hpp"
#include "vecblend/blend_vector.hpp"
#include "method_cases.hpp"
#include "exact_doubles.hpp"
#include "placed_doubles.hpp"
#include "search_order_cases.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <vector>

namespace {

using blend::test::edges_offset;
using blend::test::expect_one_query_results;
using blend::test::grid_case;
using blend::test::grids;
using blend::test::offsets;
using blend::test::ordinary_queries;
using blend::test::placed_doubles;
using blend::test::values_offset;
using search_plan = blend::search_plan<blend::baseline_lanes>;

// ---------------------------------------------------------------------------
// The entry: method choice, the search method, and the worked values.

TEST(BlendVector, SearchMethodInEveryPlacementGivesTheOneQueryRule)
{
    for (const grid_case& g : grids()) {
        const auto n = static_cast<std::int32_t>(g.x.size());
        for (std::size_t m = 0; m <= 17; ++m) {
            const std::vector<double> queries = ordinary_queries(g, m);
            for (std::size_t xo : offsets) {
                for (std::size_t yo : offsets) {
                    expect_one_query_results(
                        g, queries, xo, yo, 0, [&](const double* xi, double* yi, std::int32_t mm) {
                            blend::blend_vector(n, g.x.data(), mm, g.y.data(), xi, yi, 0);
                        });
                }
            }
        }
    }
}

// The search method with edges and values 4 bytes off, in each probe order
// that a call can choose: every batch, the queries after the last batch, the
// bracket table and the grid guess all read x.
TEST(BlendVector, SearchMethodReadsEdgesAndValuesFourBytesOff)
{
    for (const blend::test::search_order_case& t : blend::test::search_order_cases) {
        grid_case g{t.name, t.edges(), {}};
        for (std::int32_t i = 0; i < t.n; ++i) g.y.push_back(static_cast<double>((i * 7) % 11) - 4.5);
        ASSERT_EQ(search_plan(g.x.data(), t.n, t.m).order(), t.order) << t.name;
        const placed_doubles x(g.x, edges_offset);
        const placed_doubles y(g.y, values_offset);
        const std::vector<double> queries = ordinary_queries(g, static_cast<std::size_t>(t.m));
        for (std::size_t xo : {0, 4}) {
            expect_one_query_results(g, queries, xo, 4, 0,
                                     [&](const double* xi, double* yi, std::int32_t m) {
                                         blend::blend_vector(t.n, x.data(), m, y.data(), xi, yi, 0);
                                     });
        }
    }
}

TEST(BlendVector, MethodOneRunsTheSelectedUniformPath)
{
    const blend::kernel_set& path = blend::selected_kernel_set();
    EXPECT_TRUE(path.supported());
    for (const grid_case& g : grids()) {
        const auto n = static_cast<std::int32_t>(g.x.size());
        const std::vector<double> queries = ordinary_queries(g, 11);
        for (std::size_t xo : offsets) {
            expect_one_query_results(g, queries, xo, 0, 1,
                                     [&](const double* xi, double* yi, std::int32_t m) {
                                         blend::blend_vector(n, g.x.data(), m, g.y.data(), xi, yi, 1);
                                     });
        }
    }
}

struct worked_value {
    const char* name;
    double q;
    std::int32_t method;
    double expected;
};

// On the edges 0, 1, 5, 6 with values 0, 10, 30, 60.
constexpr worked_value unequal_values[] = {
    // uniform grid: segment 3 from x(1) = 0 and h = 1, extended back to 2
    {"2.0 uniform", 2.0, 1, -60.0},
    {"2.0 search", 2.0, 0, 15.0},
    // every code but 1 selects the search method
    {"2.0 code 2", 2.0, 2, 15.0},
    {"2.0 code -1", 2.0, -1, 15.0},
    // both methods agree in segment 1 and before it
    {"0.5 uniform", 0.5, 1, 5.0},
    {"0.5 search", 0.5, 0, 5.0},
    {"-1 uniform", -1.0, 1, -10.0},
    {"-1 search", -1.0, 0, -10.0},
};

TEST(BlendVector, UnequallySpacedWorkedValues)
{
    const double x[] = {0, 1, 5, 6};
    const double y[] = {0, 10, 30, 60};
    for (const worked_value& c : unequal_values) {
        // Four copies, so that the uniform grid also runs them in pairs.
        alignas(16) const double xi[4] = {c.q, c.q, c.q, c.q};
        alignas(16) double yi[4] = {};
        blend::blend_vector(4, x, 4, y, xi, yi, c.method);
        for (double v : yi) EXPECT_EQ(v, c.expected) << c.name << ": " << std::hexfloat << v;
    }
}

TEST(BlendVector, TwoEdgesUseSegmentOneWithBothMethods)
{
    const double x[] = {0, 1};
    const double y[] = {1, 3};
    alignas(16) const double xi[] = {-1, 0.5, 7, 0, 1};
    const double expected[] = {-1, 2, 15, 1, 3};
    for (std::int32_t method : {0, 1}) {
        alignas(16) double yi[5] = {};
        blend::blend_vector(2, x, 5, y, xi, yi, method);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(yi[j], expected[j]) << "method " << method << ", query " << j + 1;
    }
}

TEST(BlendVector, NoQueriesWriteNothing)
{
    const double x[] = {0, 1, 2};
    const double y[] = {0, 1, 2};
    for (std::int32_t m : {0, -1}) {
        for (std::int32_t method : {0, 1}) {
            placed_doubles xi(2, 0);
            placed_doubles yi(2, 0);
            xi.set(0, 0.5);
            xi.set(1, 1.5);
            blend::blend_vector(3, x, m, y, xi.data(), yi.data(), method);
            EXPECT_TRUE(yi.untouched_outside(0)) << "m = " << m << ", method " << method;
        }
    }
}

}  // namespace
