// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The block schedule over every column, through blend_columns, against the
// one-query rule, bit for bit, for query counts on both sides of every block
// and group boundary, on every kernel set: the batched search, the grouped
// uniform-grid divisions and the pair table must not change a bit, nor write
// outside the table. And the choice of the pair table, up to its capacity.

#include "colblend/blend_columns.hpp"
#include "shared/kernels/borrowed_tables.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/kernels/block_schedule.hpp"
#include "shared/kernels/search_plan.hpp"
#include "exact_doubles.hpp"
#include "placed_doubles.hpp"
#include "search_order_cases.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using blend::test::inf;
using blend::test::nan;
using blend::test::same_double;

std::uint64_t bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The one-query rule for query q and column c.
double expected_value(const std::vector<double>& x, const std::vector<double>& y, double q, int c,
                      int method)
{
    const std::int32_t n = std::int32_t(x.size());
    return blend::test::one_query(x.data(), n, y.data() + std::size_t(c) * n, q, method);
}

// Runs `check` once on every path this processor supports, forced.
template <class Check>
void on_every_path(Check&& check)
{
    for (const blend::kernel_set& path : blend::kernel_sets()) {
        const blend::forced_kernel_set forced(path);
        if (!forced.forced()) continue;
        SCOPED_TRACE(path.name);
        check();
    }
}

struct edges_case {
    const char* name;
    std::vector<double> x;
};

TEST(BlockSchedule, EveryQueryCountMatchesTheOneQueryRule)
{
    const std::vector<edges_case> cases = {
        {"equal spacing", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"unequal", {0, 1, 3, 7, 8, 20}},
        {"falling", {5, 4, 3, 1, 0, -2}},
        {"repeated edges", {0, 1, 1, 2, 2, 3}},
        {"NaN at the end", {0, 1, 2, nan}},
        {"pair", {0, 1}},
    };
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> spread(-3.0, 13.0);
    const double specials[] = {nan, inf, -inf, 0.0, 1.0, 2.0, 1e300, -1e300, 3e9, -0.0};
    // Every count up to a few search batches, and either side of one and
    // two blocks of queries.
    constexpr int B = blend::tuning::bisection_batch;
    std::vector<int> query_counts;
    for (int m = 0; m <= 3 * B + 3; ++m) query_counts.push_back(m);
    for (int m : {127, 128, 129, 255, 256, 257}) query_counts.push_back(m);
    on_every_path([&] {
        for (const edges_case& e : cases) {
            const std::int32_t n = std::int32_t(e.x.size());
            for (int columns : {1, 2, 3, 8}) {
                std::vector<double> y(std::size_t(n) * columns);
                for (double& v : y) v = spread(rng);
                y[1] = inf;  // a value next to an edge still counts when weighted by 0
                for (int m : query_counts) {
                    std::vector<double> xi(m);
                    for (int i = 0; i < m; ++i)
                        xi[i] = rng() % 3 == 0 ? specials[rng() % 10] : spread(rng);
                    for (int method : {0, 1}) {
                        // Guards on both sides of the result table.
                        const std::size_t cells = std::size_t(m) * columns;
                        std::vector<double> out(cells + 2, -123.0);
                        blend::blend_columns(n, e.x.data(), m, columns, 1, y.data(), xi.data(),
                                              out.data() + 1, method);
                        ASSERT_EQ(bits(out.front()), bits(-123.0)) << e.name;
                        ASSERT_EQ(bits(out.back()), bits(-123.0)) << e.name;
                        for (int c = 0; c < columns; ++c) {
                            for (int i = 0; i < m; ++i) {
                                const double got = out[1 + std::size_t(c) * m + i];
                                const double want = expected_value(e.x, y, xi[i], c, method);
                                ASSERT_TRUE(same_double(got, want))
                                    << e.name << " method " << method << " m=" << m << " columns="
                                    << columns << " query " << i << " (" << xi[i] << "): got " << got
                                    << ", want " << want;
                            }
                        }
                    }
                }
            }
        }
    });
}

// Far beyond the edges the weight w is large, and 1 - (1 - w) is no longer
// w: blending from the other end of the segment changes the last bits. Every
// query of a call is far out here, so that each lies in a full group of
// lanes for some counts and in the one-at-a-time end for others.
TEST(BlockSchedule, FarExtrapolationInEveryPartOfABlock)
{
    const std::vector<double> x{0, 1, 2, 3};
    // Column c rises by 3 to its third edge and falls by 3 after it.
    std::vector<double> y;
    for (int c = 0; c < 8; ++c) y.insert(y.end(), {double(c), double(c), double(c) + 3, double(c)});
    const double far[] = {9007199254740996.0, -9007199254740996.0, 6004799503160661.0, 1.7e18,
                          -4503599627370497.0};
    on_every_path([&] {
        // Two equal columns at 2^53 + 4: 3 - 3 * (2^53 + 2), rounded; from
        // the other end, -27021597764222972.
        const double example[] = {0, 0, 3, 0, 0, 0, 3, 0};
        double out[2];
        blend::blend_columns(4, x.data(), 1, 2, 1, example, far, out, 0);
        EXPECT_EQ(out[0], -27021597764222976.0);
        EXPECT_EQ(out[1], -27021597764222976.0);
        for (int method : {0, 1}) {
            for (int columns : {1, 2, 3, 8}) {
                for (int m = 1; m <= 2 * 8 + 1; ++m) {
                    std::vector<double> xi(m);
                    for (int i = 0; i < m; ++i) xi[i] = far[(i + m) % 5];
                    std::vector<double> result(std::size_t(m) * columns);
                    blend::blend_columns(4, x.data(), m, columns, 1, y.data(), xi.data(), result.data(),
                                          method);
                    for (int c = 0; c < columns; ++c) {
                        for (int i = 0; i < m; ++i) {
                            const double got = result[std::size_t(c) * m + i];
                            const double want = expected_value(x, y, xi[i], c, method);
                            ASSERT_EQ(bits(got), bits(want)) << "method " << method << " m=" << m << " columns="
                                                             << columns << " query " << xi[i] << ": got "
                                                             << got << ", want " << want;
                        }
                    }
                }
            }
        }
    });
}

// Hosts may place every array 4 bytes off, the edges and the table too: each
// read of x and y must be defined there (the sanitizer build checks
// alignment) and give the same bits, by either method, batched and in the
// queries after the last batch, and in each probe order a call can choose.
TEST(BlockSchedule, EdgesTableQueriesAndResultFourBytesOff)
{
    using blend::test::placed_doubles;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    on_every_path([&] {
        for (const blend::test::search_order_case& t : blend::test::search_order_cases) {
            const std::vector<double> x = t.edges();
            ASSERT_EQ(blend::search_plan<blend::baseline_lanes>(x.data(), t.n, t.m).order(), t.order)
                << t.name;
            const double lo = x.front() - 1;
            const double span = x.back() - x.front() + 2;
            std::vector<double> xi(std::size_t(t.m));
            for (double& q : xi) q = lo + span * unit(rng);
            for (int columns : {1, 3}) {
                std::vector<double> y(std::size_t(t.n) * columns);
                for (double& v : y) v = unit(rng) - 0.5;
                const placed_doubles px(x, 4);
                const placed_doubles py(y, 12);
                const placed_doubles pxi(xi, 4);
                for (int method : {0, 1}) {
                    const std::size_t cells = std::size_t(t.m) * columns;
                    placed_doubles out(cells, 4);
                    blend::blend_columns(t.n, px.data(), t.m, columns, 1, py.data(), pxi.data(),
                                          out.data(), method);
                    EXPECT_TRUE(out.untouched_outside(cells)) << t.name;
                    for (int c = 0; c < columns; ++c) {
                        for (std::int32_t i = 0; i < t.m; ++i) {
                            const double got = out.get(std::size_t(c) * t.m + i);
                            const double want = expected_value(x, y, xi[i], c, method);
                            ASSERT_TRUE(same_double(got, want))
                                << t.name << " method " << method << " columns=" << columns
                                << " query " << i << " (" << std::hexfloat << xi[i] << "): got "
                                << got << ", want " << want;
                        }
                    }
                }
            }
        }
    });
}

// Tables too large for the first-level cache and queries enough to pay for
// it are blended from the module's pair table, rows side by side, once the
// first block of queries spreads wide; queries in order, and a call that
// finds the table held, blend from the caller's columns. Every arrangement
// must give the one-query rule's bits, with specials in the values and the
// queries, arrays 4 bytes off, up to a table that fills the pair table to
// its last element and one a row beyond it, which must blend from its
// columns (the sanitizer build sees a write past the pair table).
TEST(BlockSchedule, LargeTablesFromPairedRowsOrColumns)
{
    using blend::test::placed_doubles;
    struct table_case {
        const char* name;
        std::int32_t n;
        int columns;
        bool falling;
        bool nan_edge;  // a NaN edge sends the search to bisection
    };
    const std::int32_t capacity_n = std::int32_t(blend::pair_table::capacity / (2 * 16)) + 1;
    const table_case cases[] = {
        {"rising, 8 columns", 1000, 8, false, false},
        {"falling, 5 columns", 1200, 5, true, false},
        {"NaN edge, 9 columns", 700, 9, false, true},
        {"fills the pair table", capacity_n, 16, false, false},
        {"one row past the pair table", capacity_n + 1, 16, false, false},
    };
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double specials[] = {nan, inf, -inf, -0.0, 1e300};
    on_every_path([&] {
        for (const table_case& t : cases) {
            std::vector<double> x(std::size_t(t.n));
            for (std::int32_t i = 0; i < t.n; ++i) x[i] = (t.falling ? -1.0 : 1.0) * (i + 0.25 * (i % 3));
            if (t.nan_edge) x[std::size_t(t.n) / 3] = nan;
            std::vector<double> y(std::size_t(t.n) * t.columns);
            for (double& v : y) v = rng() % 50 == 0 ? specials[rng() % 5] : unit(rng) - 0.5;
            // Enough queries to pay for the pairs, and not a whole number of blocks.
            const std::int32_t m = t.n * t.columns / 4 + 131;
            const double lo = std::min(x.front(), x.back()) - 2;
            const double span = std::abs(x.back() - x.front()) + 4;
            std::vector<double> scattered(static_cast<std::size_t>(m));
            for (double& q : scattered) q = rng() % 40 == 0 ? specials[rng() % 5] : lo + span * unit(rng);
            std::vector<double> sorted = scattered;
            std::sort(sorted.begin(), sorted.end(), [](double a, double b) { return a < b; });
            const placed_doubles px(x, 4);
            const placed_doubles py(y, 4);
            for (const auto* xi : {&scattered, &sorted}) {
                const placed_doubles pxi(*xi, 4);
                for (bool held : {false, true}) {
                    // A table held elsewhere, as by a call in another thread.
                    blend::pair_table* lease = held ? blend::lease_pair_table() : nullptr;
                    ASSERT_EQ(held, lease != nullptr);
                    for (int method : {0, 1}) {
                        const std::size_t cells = std::size_t(m) * t.columns;
                        placed_doubles out(cells, 4);
                        blend::blend_columns(t.n, px.data(), m, t.columns, 1, py.data(),
                                              pxi.data(), out.data(), method);
                        EXPECT_TRUE(out.untouched_outside(cells)) << t.name;
                        for (int c = 0; c < t.columns; ++c) {
                            for (std::int32_t i = 0; i < m; ++i) {
                                const double got = out.get(std::size_t(c) * m + i);
                                const double want = expected_value(x, y, (*xi)[i], c, method);
                                ASSERT_TRUE(same_double(got, want))
                                    << t.name << (xi == &sorted ? ", sorted" : ", random")
                                    << (held ? ", table held" : "") << ", method " << method
                                    << ", column " << c << ", query " << i << " ("
                                    << std::hexfloat << (*xi)[i] << "): got " << got << ", want "
                                    << want;
                            }
                        }
                    }
                    if (lease) blend::return_pair_table();
                }
            }
            // Every call has handed the table back.
            blend::pair_table* after = blend::lease_pair_table();
            EXPECT_NE(after, nullptr) << t.name;
            if (after) blend::return_pair_table();
        }
    });
}

// The pair table is chosen for a table of n rows exactly while the pairs of
// its n - 1 segments fit: 2 * (n - 1) * columns values, up to the capacity.
TEST(BlockSchedule, PairingIsChosenUpToThePairTablesCapacity)
{
    constexpr std::int64_t capacity = blend::pair_table::capacity;
    struct capacity_case {
        const char* name;
        std::int64_t columns;
    };
    const capacity_case cases[] = {
        {"16 columns, the capacity a whole number of rows", 16},
        {"5 columns, a part row left over", 5},
        {"2 columns", 2},
    };
    for (const capacity_case& c : cases) {
        const auto last_n = static_cast<std::int32_t>(capacity / (2 * c.columns) + 1);
        ASSERT_LE(2 * (last_n - 1) * c.columns, capacity) << c.name;
        ASSERT_GT(2 * last_n * c.columns, capacity) << c.name;
        // Queries enough to pay for the pairs of either table.
        const std::int32_t m = static_cast<std::int32_t>((last_n + 1) * c.columns);
        EXPECT_TRUE(blend::worth_pairing(last_n, m, c.columns)) << c.name;
        EXPECT_FALSE(blend::worth_pairing(last_n + 1, m, c.columns)) << c.name;
    }
    // Below the first-level cache, or with too few queries, never.
    EXPECT_FALSE(blend::worth_pairing(256, 1 << 20, 16));
    EXPECT_FALSE(blend::worth_pairing(1000, 1000 * 16 / 4 - 1, 16));
    EXPECT_TRUE(blend::worth_pairing(1000, 1000 * 16 / 4, 16));
}

}  // namespace
