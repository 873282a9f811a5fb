// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The uniform-grid method of every kernel set against the one-query rule, bit
// for bit, in every placement of the query and result vectors, with special
// queries in every place of the group schedule.

#include "shared/kernels/group_schedule.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "method_suites.hpp"
#include "exact_doubles.hpp"
#include "placed_doubles.hpp"
#include "query_handling.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using blend::test::edges_offset;
using blend::test::expect_one_query_results;
using blend::test::grid_case;
using blend::test::grids;
using blend::test::inf;
using blend::test::nan;
using blend::test::offsets;
using blend::test::ordinary_queries;
using blend::test::placed_doubles;
using blend::test::UniformPath;
using blend::test::values_offset;

TEST_P(UniformPath, EveryPlacementAndLengthGivesTheOneQueryRule)
{
    for (const grid_case& g : grids()) {
        for (std::size_t m = 0; m <= 17; ++m) {
            const std::vector<double> queries = ordinary_queries(g, m);
            for (std::size_t xo : offsets) {
                for (std::size_t yo : offsets) run(g, queries, xo, yo);
            }
        }
    }
}

// Hosts may place the edges and values 4 bytes off as well: every read of x
// and y, grouped or alone, must be defined there (the sanitizer build checks
// alignment) and give the same bits.
TEST_P(UniformPath, EdgesAndValuesFourBytesOffGiveTheOneQueryRule)
{
    for (const grid_case& g : grids()) {
        const auto n = static_cast<std::int32_t>(g.x.size());
        const placed_doubles x(g.x, edges_offset);
        const placed_doubles y(g.y, values_offset);
        for (std::size_t m = 0; m <= 17; ++m) {
            const std::vector<double> queries = ordinary_queries(g, m);
            for (std::size_t xo : offsets) {
                for (std::size_t yo : {0, 4}) {
                    expect_one_query_results(
                        g, queries, xo, yo, 1, [&](const double* xi, double* yi, std::int32_t mm) {
                            GetParam().uniform(n, x.data(), mm, 1, y.data(), xi, yi);
                        });
                }
            }
        }
    }
}

// Queries whose segment comes from the limits of the quotient rather than
// from its integer part, and queries on an edge.
struct special_query {
    const char* name;
    double q;
};

constexpr special_query special_queries[] = {
    // NaN and infinities: NaN quotients go to segment 1, infinite ones to an end
    {"NaN", nan},
    {"-NaN", -nan},
    {"+inf", inf},
    {"-inf", -inf},
    // beyond the 32-bit range after division by the spacing
    {"quotient 2^31", 0x1p31},
    {"quotient 2^32 + 1", 0x1p32 + 1},
    {"quotient 1e10", 1e10},
    {"quotient -1e10", -1e10},
    {"quotient -2^31 - 1", -0x1p31 - 1},
    {"largest double", 1.7976931348623157e308},
    // on an edge, and just either side of one
    {"first edge", 0.0},
    {"-0", -0.0},
    {"second edge", 1.0},
    {"interior edge", 3.0},
    {"last edge", 7.0},
    {"below an edge", 0x1.fffffffffffffp+1},
    {"above an edge", 0x1.0000000000001p+1},
    {"smallest subnormal", 4.9406564584124654e-324},
};

TEST_P(UniformPath, SpecialQueriesInEveryPlaceGiveTheOneQueryRule)
{
    const int width = GetParam().lanes;
    const grid_case grids_here[] = {
        {"equal spacing 1", {0, 1, 2, 3, 4, 5, 6, 7}, {2, -3, 5, 7, -11, 13, 17, -19}},
        {"unequal", {0, 1, 3, 7}, {10, 20, 45, 30}},
        {"falling", {7, 6, 5, 4, 3, 2, 1, 0}, {1, 2, 4, 8, 16, 32, 64, 128}},
        // h = +inf: every finite quotient is inf/inf, a NaN that must pick
        // segment 1 (a NaN value), not the last segment (a finite one)
        {"infinite first edge", {-inf, 0, 1, 2}, {5, 1, 3, 4}},
    };
    // A length with a lead-in, two groups and a trailing query wherever a
    // lead-in is possible.
    const std::int32_t m = 3 * width;
    std::set<char> places_seen;
    for (const grid_case& g : grids_here) {
        const std::vector<double> filler = ordinary_queries(g, static_cast<std::size_t>(m));
        for (std::size_t xo : offsets) {
            for (std::int32_t at = 0; at < m; ++at) {
                placed_doubles probe(static_cast<std::size_t>(m), xo);
                places_seen.insert(blend::test::handling_of(
                    blend::plan_schedule(width, probe.data(), probe.data(), m), at));
                for (const special_query& s : special_queries) {
                    std::vector<double> queries = filler;
                    queries[static_cast<std::size_t>(at)] = s.q;
                    SCOPED_TRACE(std::string(s.name) + " at query " + std::to_string(at + 1));
                    run(g, queries, xo, 0);
                    run(g, queries, xo, 8);
                }
            }
        }
        // Specials side by side in the same groups.
        std::vector<double> all;
        for (const special_query& s : special_queries) all.push_back(s.q);
        for (std::size_t xo : offsets) {
            for (std::size_t yo : offsets) run(g, all, xo, yo);
        }
    }
    EXPECT_EQ(places_seen, (std::set<char>{'L', 'G', 'T', 'S'}));
}

// Each product and the sum are rounded on their own: a fused multiply-add
// gives 0x1.c28f5c28f5c29p-4 here, in either order.
TEST_P(UniformPath, ProductsAndSumAreRoundedSeparately)
{
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{0.1, 0.2, 0.3, 0.4};
    for (std::size_t xo : offsets) {
        placed_doubles xi(8, xo);
        placed_doubles yi(8, 0);
        for (std::size_t j = 0; j < 8; ++j) xi.set(j, 0.1);
        GetParam().uniform(4, x.data(), 8, 1, y.data(), xi.data(), yi.data());
        for (std::size_t j = 0; j < 8; ++j) {
            EXPECT_EQ(yi.get(j), 0x1.c28f5c28f5c2ap-4)
                << "xi +" << xo << ", query " << j + 1 << ": " << std::hexfloat << yi.get(j);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, UniformPath, ::testing::ValuesIn(blend::kernel_sets()),
                         [](const ::testing::TestParamInfo<blend::kernel_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
