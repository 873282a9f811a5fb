// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The search's plan: which probe order a call takes, so that a bracket or
// the grid is used only where it places every query exactly, and the passes
// over the edges (the NaN pass, the grid's check) that license them.

#include "shared/kernels/search_plan.hpp"
#include "shared/lanes/lanes.hpp"
#include "edge_tables.hpp"
#include "locator_checks.hpp"
#include "exact_doubles.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using L = blend::baseline_lanes;
using plan_type = blend::search_plan<L>;
using blend::probe_order;
using blend::test::compare_grid;
using blend::test::grid_plan;
using blend::test::inf;
using blend::test::nan;
using blend::test::probing_queries;

// The pass that licenses the brackets sees a NaN wherever it is, in the
// packed part of the loop or in its tail, and of either sign.
TEST(SearchPlan, NanPassFindsEveryPlace)
{
    for (int n = 1; n <= 11; ++n) {
        std::vector<double> x(n);
        for (int i = 0; i < n; ++i) x[i] = i;
        EXPECT_TRUE(blend::edges_free_of_nan(x.data(), n)) << "n=" << n;
        for (int at = 0; at < n; ++at) {
            for (double bad : {nan, -nan}) {
                x[at] = bad;
                EXPECT_FALSE(blend::edges_free_of_nan(x.data(), n)) << "n=" << n << " at " << at;
            }
            x[at] = at;
        }
    }
}

struct order_case {
    const char* name;
    std::vector<double> x;
    std::int64_t queries;
    probe_order order;
};

// A bracket places a query by scaling it into a bucket, which is exact only
// on sorted edges with finite ends and no NaN: whatever the tuning, such
// edges keep the bisection however many queries a call has.
TEST(SearchPlan, NeverBracketsWhereABracketCouldBeInexact)
{
    // NaN on edges otherwise on their grid, where the grid's check is the
    // only pass that reads them: inside, next to either end, falling.
    std::vector<double> with_nan(300), endless(300), falling_to_minus_inf(300);
    std::vector<double> nan_second(300), nan_next_to_last(300), falling_with_nan(300);
    for (int i = 0; i < 300; ++i) {
        with_nan[i] = i == 150 ? nan : i;
        nan_second[i] = i == 1 ? nan : i;
        nan_next_to_last[i] = i == 298 ? nan : i;
        falling_with_nan[i] = i == 150 ? nan : -i;
        endless[i] = 0.5 * i;
        falling_to_minus_inf[i] = -i;
    }
    endless.back() = inf;
    falling_to_minus_inf.back() = -inf;
    const order_case cases[] = {
        {"NaN inside", with_nan, 1 << 20, probe_order::bisection},
        {"NaN second", nan_second, 1 << 20, probe_order::bisection},
        {"NaN next to last", nan_next_to_last, 1 << 20, probe_order::bisection},
        {"falling, NaN inside", falling_with_nan, 1 << 20, probe_order::bisection},
        {"x(1) equal to x(n), NaN between", {1, nan, 1}, 1 << 20, probe_order::bisection},
        {"infinite end", endless, 1 << 20, probe_order::bisection},
        {"falling to -Inf", falling_to_minus_inf, 1 << 20, probe_order::bisection},
    };
    for (const order_case& c : cases) {
        const plan_type plan(c.x.data(), std::int32_t(c.x.size()), c.queries);
        EXPECT_EQ(plan.order(), c.order) << c.name;
        EXPECT_EQ(plan.rising(), c.x.front() < c.x.back()) << c.name;
    }
}

// The results tests reach the grid and bracket locators through the plan
// only when a large call on long sorted edges takes them, rising and falling
// alike: with far more queries than any threshold asks, whatever the tuning.
// Edges on or near their grid take the grid, others the table.
TEST(SearchPlan, LargeCallsTakeTheBracketsSoTheResultTestsReachThem)
{
    std::vector<double> ramp(300), falling(300), bent(300), bent_falling(300);
    for (int i = 0; i < 300; ++i) {
        ramp[i] = 0.5 * i;
        falling[i] = -i;
        bent[i] = i < 150 ? i : 150 + 3 * (i - 150);
        bent_falling[i] = -bent[i];
    }
    const order_case cases[] = {
        {"rising", ramp, 5000, probe_order::grid},
        {"falling", falling, 5000, probe_order::grid},
        {"rising, off the grid", bent, 5000, probe_order::bracketed},
        {"falling, off the grid", bent_falling, 5000, probe_order::bracketed},
    };
    for (const order_case& c : cases) {
        const plan_type plan(c.x.data(), std::int32_t(c.x.size()), c.queries);
        EXPECT_EQ(plan.order(), c.order) << c.name;
        EXPECT_EQ(plan.rising(), c.x.front() < c.x.back()) << c.name;
    }
}

struct grid_case {
    const char* name;
    std::vector<double> x;
    std::uint32_t places;  // 0: the check cannot vouch for the edges
};

// The grid's check on edges at, near and off their grid: it vouches only
// where every window holds its counts, which the locator tests then hold to
// find_interval.
TEST(SearchPlan, GridCheckVouchesOnlyForEdgesNearTheirGrid)
{
    std::vector<double> linspace(1001), jittered(1001), back(1001), ahead(1001), falling(1001);
    for (int i = 0; i <= 1000; ++i) {
        linspace[i] = i / 1000.0;
        jittered[i] = i + (i % 2 == 0 ? 0.45 : -0.45) * (i > 0 && i < 1000);
        back[i] = i - (i == 500 ? 0.75 : 0.0);
        ahead[i] = i + (i == 500 ? 0.75 : 0.0);
        falling[i] = 7.0 - 0.01 * i;
    }
    const grid_case cases[] = {
        // on or near the grid: one probe
        {"three", {0, 1, 2}, 2},
        {"linspace", linspace, 2},
        {"falling", falling, 2},
        {"jittered by 0.45 of a spacing", jittered, 2},
        // further off, but each window at most 4 places
        {"one edge 0.75 of a spacing back", back, 3},
        {"repeated interior", {0, 1, 1, 2, 3, 4}, 3},
        // off the grid: left to the table
        {"one edge 0.75 of a spacing ahead", ahead, 0},
        {"repeated last", {0, 1, 2, 3, 4, 4}, 0},
        // too few edges for a window of two places within segments 1..n - 1
        {"pair", {0, 1}, 0},
        {"bent", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 40, 60}, 0},
        // no usable scale
        {"infinite end", {0, 1, 2, inf}, 0},
        {"span overflows", {-1e308, 0, 1e308}, 0},
        {"denormal span", {0, 5e-324, 1e-323}, 0},
    };
    for (const grid_case& c : cases) {
        const grid_plan plan(c.x.data(), std::int32_t(c.x.size()));
        EXPECT_EQ(plan.places, c.places) << c.name;
        EXPECT_EQ(compare_grid(c.x.data(), c.x, probing_queries(c.x)), 0) << c.name;
    }
}

}  // namespace
