// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The search's locators against find_interval and the one-query rule, query
// by query and lane by lane, and the search method of every kernel set
// against the one-query rule, bit for bit, in each probe order. A locator
// must make the probes that give find_interval's position, so the tables
// here are the ones where a different probe order would show: NaN inside or
// at the end of the edges, repeated edges, x(1) >= x(n), infinities. The
// edges end where readable memory ends, so that a probe of x(n+1) stops the
// test.

#include "shared/rules/edges.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/rules/one_query.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "shared/kernels/search_method.hpp"
#include "shared/kernels/search_plan.hpp"
#include "edge_tables.hpp"
#include "guarded_pages.hpp"
#include "locator_checks.hpp"
#include "method_suites.hpp"
#include "exact_doubles.hpp"
#include "placed_doubles.hpp"
#include "random_searches.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ios>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using L = blend::baseline_lanes;
using plan_type = blend::search_plan<L>;
using blend::find_interval;
using blend::probe_order;
using blend::test::compare_brackets_in;
using blend::test::compare_grid;
using blend::test::doubles_at_page_end;
using blend::test::grid_case;
using blend::test::grids;
using blend::test::inf;
using blend::test::nan;
using blend::test::offsets;
using blend::test::one_query;
using blend::test::ordinary_queries;
using blend::test::placed_doubles;
using blend::test::same_double;
using blend::test::show;
using blend::test::UniformPath;
using search_plan = blend::search_plan<blend::baseline_lanes>;

bool has_nan(const std::vector<double>& x)
{
    for (double e : x)
        if (std::isnan(e)) return true;
    return false;
}

// A plan with the bisection's probes: one query never pays for a table.
blend::bisection_locator bisection_of(const plan_type& plan)
{
    EXPECT_EQ(plan.order(), probe_order::bisection);
    return blend::bisection_locator(plan);
}

// Batches of B through the bisection, putting each query in every lane in
// turn (the other lanes hold the other queries); positions against
// find_interval. Returns the number of mismatches, after printing the first.
template <int B>
int compare_bisection(const double* x, const std::vector<double>& xv,
                      const std::vector<double>& queries)
{
    const std::int32_t n = static_cast<std::int32_t>(xv.size());
    const plan_type plan(x, n, 1);
    const blend::bisection_locator locator = bisection_of(plan);
    const std::size_t m = queries.size();
    int mismatches = 0;
    for (std::size_t start = 0; start < m; ++start) {
        double q[B];
        for (int j = 0; j < B; ++j) q[j] = queries[(start + j) % m];
        std::int32_t pos[B];
        locator.find_intervals<B>(q, pos);
        for (int j = 0; j < B; ++j) {
            const std::int32_t expected = find_interval(xv.data(), n, q[j]);
            if (pos[j] != expected && mismatches++ == 0) {
                ADD_FAILURE() << "bisection B=" << B << " lane " << j << " x=" << show(xv)
                              << " q=" << show({q[j]}) << ": position " << pos[j]
                              << ", find_interval gives " << expected;
            }
        }
    }
    return mismatches;
}

// What a bracket locator is built from: the edges and a bracket table of
// `buckets` buckets, in storage of the test's own.
struct bracket_plan {
    const double* x;
    std::int32_t n;
    std::vector<double> storage;
    blend::bracket_index index;
    bool usable = false;

    bracket_plan(const double* edges, std::int32_t count, std::int32_t buckets)
        : x(edges), n(count), storage(2 * (std::size_t(buckets) + 1))
    {
        const bool rising = blend::read_element(x, 0) < blend::read_element(x, n - 1);
        const std::uint32_t widest = index.fill(x, n, rising, buckets, storage.data());
        usable = widest != 0;
        if (usable) index.open_windows(widest);
    }
    bracket_plan(const bracket_plan&) = delete;

    const double* edges() const { return x; }
    std::int32_t edge_count() const { return n; }
    double last() const { return blend::read_element(x, n - 1); }
    const blend::bracket_index& brackets() const { return index; }
};


// Whether a sorted, NaN-free edge vector leaves a usable bucket scale: finite
// ends a finite, nonzero distance apart, and buckets over that distance
// that do not overflow.
bool scale_usable(const std::vector<double>& x, std::int32_t buckets)
{
    const double span = x.back() - x.front();
    return std::isfinite(span) && span != 0 && std::isfinite(buckets / span) && buckets / span != 0;
}


// The bracket locators of each bucket count a table can take, and the grid's.
int compare_brackets(const double* x, const std::vector<double>& xv,
                     const std::vector<double>& queries)
{
    if (has_nan(xv) || xv.front() == xv.back()) return 0;  // left to the bisection
    int mismatches = 0;
    for (std::int32_t buckets : {64, 1024}) {
        const bracket_plan plan(x, std::int32_t(xv.size()), buckets);
        EXPECT_EQ(plan.usable, scale_usable(xv, buckets)) << show(xv) << ", " << buckets;
        if (!plan.usable) continue;
        const std::string what = "brackets (" + std::to_string(buckets) + " buckets)";
        mismatches += xv.front() < xv.back() ? compare_brackets_in<true>(plan, xv, queries, what)
                                             : compare_brackets_in<false>(plan, xv, queries, what);
    }
    return mismatches + compare_grid(x, xv, queries);
}

int compare_all(const std::vector<double>& x, const std::vector<double>& queries)
{
    const doubles_at_page_end edges(x);
    return compare_bisection<1>(edges.data(), x, queries) +
           compare_bisection<3>(edges.data(), x, queries) +
           compare_bisection<blend::tuning::bisection_batch>(edges.data(), x, queries) +
           compare_brackets(edges.data(), x, queries);
}

using blend::test::probing_queries;


TEST(Locators, MatchFindIntervalOnTrickyTables)
{
    for (const blend::test::edge_table& c : blend::test::tricky_edge_tables()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(blend::edges_monotonic(c.x.data(), std::int32_t(c.x.size()))) << c.name;
        EXPECT_EQ(compare_all(c.x, probing_queries(c.x)), 0) << c.name;
    }
}

// Hosts may place the edges 4 bytes off: the NaN pass, the bracket table and
// every probe, batched or alone, must read them there (the sanitizer build
// checks alignment) and find the same positions.
TEST(Locators, EdgesFourBytesOff)
{
    const blend::test::edge_table cases[] = {
        {"rising, packed pass and tail", {0, 1, 5, 6, 7, 9, 10}},
        {"falling", {9, 7, 6, 5, 1, 0}},
        {"repeated", {0, 1, 1, 2, 2, 3}},
        {"NaN inside", {0, 1, nan, 3, 4}},
    };
    for (const blend::test::edge_table& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = std::int32_t(c.x.size());
        const blend::test::placed_doubles x(c.x, 4);
        EXPECT_EQ(blend::edges_free_of_nan(x.data(), n), !has_nan(c.x));
        const std::vector<double> queries = probing_queries(c.x);
        EXPECT_EQ(compare_bisection<8>(x.data(), c.x, queries) +
                      compare_bisection<3>(x.data(), c.x, queries) +
                      compare_brackets(x.data(), c.x, queries),
                  0);
        const plan_type plan(x.data(), n, 1);
        const blend::bisection_locator locator(plan);
        for (double q : queries) {
            EXPECT_EQ(locator.segment(q), blend::search_segment(c.x.data(), n, q)) << show({q});
        }
    }
}

// Every edge vector of length 2..6 over a small alphabet that passes the edge
// check, with every query that can matter. This covers every pattern of NaN,
// repeats and infinities at these lengths, across both probe counts.
TEST(Locators, MatchFindIntervalOnEverySmallTable)
{
    const double alphabet[] = {-inf, -1, 0, 0.5, 1, 2, inf, nan};
    constexpr int letters = sizeof alphabet / sizeof alphabet[0];
    const std::vector<double> queries = {-inf, -2, -1, -0.5, 0, 0.25, 0.5, 0.75,
                                         1,    1.5, 2, 3,    inf, nan};
    long tables = 0;
    for (int n = 2; n <= 6; ++n) {
        std::vector<int> digit(n, 0);
        std::vector<double> x(n);
        for (;;) {
            for (int i = 0; i < n; ++i) x[i] = alphabet[digit[i]];
            if (blend::edges_monotonic(x.data(), n)) {
                ++tables;
                const doubles_at_page_end edges(x);
                ASSERT_EQ(compare_bisection<4>(edges.data(), x, queries) +
                              compare_bisection<8>(edges.data(), x, queries) +
                              compare_brackets(edges.data(), x, queries),
                          0);
            }
            int i = 0;
            while (i < n && ++digit[i] == letters) digit[i++] = 0;
            if (i == n) break;
        }
    }
    EXPECT_GT(tables, 0);
}

// Every n from 2 to 300 (all probe counts up to 8 and both widths after
// them), rising and falling, with each edge and each gap queried.
TEST(Locators, MatchFindIntervalForEveryLength)
{
    for (int n = 2; n <= 300; ++n) {
        std::vector<double> up(n), down(n);
        for (int i = 0; i < n; ++i) {
            up[i] = i;
            down[i] = n - i;
        }
        ASSERT_EQ(compare_all(up, probing_queries(up)), 0) << "rising n=" << n;
        ASSERT_EQ(compare_all(down, probing_queries(down)), 0) << "falling n=" << n;
        // A NaN in the last place turns the search around.
        up.back() = nan;
        const doubles_at_page_end edges(up);
        ASSERT_EQ(compare_bisection<8>(edges.data(), up, probing_queries(up)), 0) << "NaN last n=" << n;
    }
}

// Random sorted edges with random repeats and NaN, random queries, lengths up
// to 2^17 so the probe counts past the small tables are covered too.
TEST(Locators, MatchFindIntervalOnRandomData)
{
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 200; ++round) {
        const int n = 2 + int(rng() % (round < 150 ? 2000 : 131072));
        std::vector<double> x(n);
        double v = unit(rng);
        for (int i = 0; i < n; ++i) {
            x[i] = v;
            if (rng() % 8 != 0 || i == 0) v += unit(rng);  // leaves repeats
        }
        if (round % 2 == 1) {
            for (int i = 0; i < n; ++i) x[i] = -x[i];
            if (x[1] == x[0]) x[1] = x[0] - 1;
            for (int i = 2; i < n; ++i)  // falling vectors may not repeat
                if (!(x[i] < x[i - 1])) x[i] = std::nextafter(x[i - 1], -inf);
        } else if (round % 4 == 0) {
            for (int k = 0; k < 3; ++k) x[rng() % n] = nan;
        }
        if (x[1] == x[0]) x[1] = x[0] + 1;
        ASSERT_TRUE(blend::edges_monotonic(x.data(), n)) << "round " << round;
        const double lo = std::min(x.front(), x[n - 2]) - 1;
        const double hi = std::max(x.front(), x[n - 2]) + 1;
        std::vector<double> q(512);
        for (double& e : q) {
            const std::uint64_t r = rng() % 16;
            e = r == 0 ? x[rng() % n] : r == 1 ? nan : lo + (hi - lo) * unit(rng);
        }
        const doubles_at_page_end edges(x);
        ASSERT_EQ(compare_bisection<8>(edges.data(), x, q) + compare_bisection<3>(edges.data(), x, q) +
                      compare_brackets(edges.data(), x, q),
                  0)
            << "round " << round;
    }
}

// ---------------------------------------------------------------------------
// Each build of the search method, one column or several: every placement
// and length around the group width, and the tables on which another probe
// order or bracket would show, in each probe order a call can choose.

class SearchPath : public UniformPath {
protected:
    // Every column of y (columns of n values) at the queries, against the
    // one-query rule, with the queries and results placed as given.
    void check(const std::vector<double>& x, const std::vector<double>& y, int columns,
               const std::vector<double>& queries, std::size_t xi_offset, std::size_t yi_offset,
               const std::string& name)
    {
        const auto n = static_cast<std::int32_t>(x.size());
        const std::size_t m = queries.size();
        placed_doubles xi(m, xi_offset);
        placed_doubles yi(m * static_cast<std::size_t>(columns), yi_offset);
        xi.assign(queries);
        const blend::test::doubles_at_page_end edges(x);
        GetParam().search(n, edges.data(), static_cast<std::int32_t>(m), columns, y.data(),
                          xi.data(), yi.data());
        int mismatches = 0;
        for (int c = 0; c < columns; ++c) {
            const std::vector<double> column(y.begin() + c * n, y.begin() + (c + 1) * n);
            for (std::size_t j = 0; j < m; ++j) {
                const double got = yi.get(static_cast<std::size_t>(c) * m + j);
                const double expected = one_query(x, column, queries[j], 0);
                if (!same_double(got, expected) && mismatches++ == 0) {
                    ADD_FAILURE() << name << ", m = " << m << ", columns " << columns << ", xi +"
                                  << xi_offset << ", yi +" << yi_offset << ", query " << j + 1
                                  << " " << std::hexfloat << queries[j] << " in column " << c + 1
                                  << ": got " << got << ", expected " << expected;
                }
            }
        }
        EXPECT_TRUE(yi.untouched_outside(m * static_cast<std::size_t>(columns))) << name;
    }
};

TEST_P(SearchPath, EveryPlacementAndLengthGivesTheOneQueryRule)
{
    for (const grid_case& g : grids()) {
        for (std::size_t m = 0; m <= 17; ++m) {
            const std::vector<double> queries = ordinary_queries(g, m);
            for (std::size_t xo : offsets) {
                for (std::size_t yo : offsets) check(g.x, g.y, 1, queries, xo, yo, g.name);
            }
        }
    }
}

// The query count of a call picks its probe order (the bisection, or a
// bracket table of one size or another), on either side of each threshold
// the tuning sets; every choice must give the one-query rule's bits.
TEST_P(SearchPath, QueryCountsAroundEveryProbeOrderChoiceGiveTheOneQueryRule)
{
    std::mt19937_64 rng(21);
    for (std::int32_t n : {4, 16, 300, 1000, 5000}) {
        std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            x[i] = 0.5 * i + (i % 3 == 0 ? 0.125 : 0.0);
            y[i] = static_cast<double>(rng() % 1000) / 8.0;
        }
        std::uniform_real_distribution<double> spread(x.front() - 2.0, x.back() + 2.0);
        std::vector<std::size_t> counts;
        for (std::int32_t m : {n / 16 - 1, n / 16, n / 16 + 1, n / 2 - 1, n / 2, n / 2 + 1, 255, 256, 257,
                               511, 512, 513, 4 * n, 16 * n + 1}) {
            if (m >= 0) counts.push_back(static_cast<std::size_t>(m));
        }
        for (std::size_t m : counts) {
            std::vector<double> queries(m);
            for (double& q : queries) q = spread(rng);
            check(x, y, 1, queries, 0, 0, "n = " + std::to_string(n));
        }
    }
}

TEST_P(SearchPath, TrickyTablesInEveryOrderGiveTheOneQueryRule)
{
    // Long enough for brackets to pay: runs of repeats, a repeated last
    // edge, -0 first, falling.
    std::vector<blend::test::edge_table> tables = blend::test::tricky_edge_tables();
    blend::test::edge_table runs{"long with runs", {}}, last{"long, last repeated", {}},
        zero{"long from -0", {-0.0}}, falling{"long falling", {}};
    for (int i = 0; i < 300; ++i) {
        runs.x.push_back(i - i % 10 / 7);
        last.x.push_back(i < 299 ? 0.5 * i : 0.5 * 298);
        zero.x.push_back(1e-3 * (i + 1));
        falling.x.push_back(300 - 1.5 * i);
    }
    tables.insert(tables.end(), {runs, last, zero, falling});
    std::set<blend::probe_order> orders_seen;
    for (const blend::test::edge_table& t : tables) {
        const auto n = static_cast<std::int32_t>(t.x.size());
        ASSERT_TRUE(blend::edges_monotonic(t.x.data(), n)) << t.name;
        const std::vector<double> probes = blend::test::probing_queries(t.x);
        // Few queries, then enough for the bracket table, each probing
        // query in every lane of a group (the count is no multiple of 4).
        for (std::size_t m : {probes.size(), std::size_t{2 * 509}}) {
            std::vector<double> queries(m);
            for (std::size_t j = 0; j < m; ++j) queries[j] = probes[(j * 7) % probes.size()];
            orders_seen.insert(search_plan(t.x.data(), n, static_cast<std::int64_t>(m)).order());
            for (int columns : {1, 3}) {
                std::vector<double> y(static_cast<std::size_t>(n) * columns);
                for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<double>((i * 7) % 11) - 4.5;
                y[0] = inf;  // a value weighted by 0 still counts
                for (std::size_t xo : {0, 8, 4}) check(t.x, y, columns, queries, xo, 8, t.name);
            }
        }
    }
    // Every order: the grid on the equally spaced tables, the bracket table on
    // the others where it pays.
    EXPECT_EQ(orders_seen, (std::set<blend::probe_order>{blend::probe_order::bisection,
                                                           blend::probe_order::bracketed,
                                                           blend::probe_order::grid}));
}

// Long vectors, with the module's large bracket table and without it: a
// call made while another holds the table locates with a coarser one of its
// own, and both give the same bits.
TEST_P(SearchPath, CallsThatShareTheLargeTableGiveTheOneQueryRule)
{
    std::vector<double> x(50000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.25 * i + (i % 3 == 1 ? 0.125 : 0.0);
    x[7] = x[6];  // a repeated edge
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<double>((i * 13) % 17) - 8;
    std::vector<double> queries(40000);
    for (std::size_t j = 0; j < queries.size(); ++j)
        queries[j] = x[(j * 7919) % x.size()] + (j % 5 == 0 ? 0.0 : 0.0625 * (j % 3));
    queries[3] = x.back();
    queries[4] = nan;
    check(x, y, 1, queries, 0, 0, "alone");
    {
        const search_plan holder(x.data(), static_cast<std::int32_t>(x.size()),
                                 std::int64_t{1} << 30);
        check(x, y, 1, queries, 0, 0, "while another call holds the table");
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] { check(x, y, 1, queries, 0, 8, "four calls at once"); });
    for (std::thread& t : threads) t.join();
}

// Random calls of every kind of edges and queries, a few thousand, each
// result against the one-query rule (tests/kernels/search_soak.cpp runs the same
// calls by the billion).
TEST_P(SearchPath, RandomCallsOfEveryKindGiveTheOneQueryRule)
{
    std::mt19937_64 rng(20261225);
    std::int64_t values = 0;
    for (int call = 0; call < 3000; ++call) {
        const blend::test::random_call c = blend::test::draw_call(rng, 3000);
        std::string report;
        ASSERT_EQ(blend::test::mismatches_in(c, GetParam(), call % 2 == 0 ? 0 : 8, report), 0)
            << "call " << call << ":\n" << report;
        values += static_cast<std::int64_t>(c.xi.size()) * c.columns;
    }
    EXPECT_GT(values, 1000000);
}

INSTANTIATE_TEST_SUITE_P(Paths, SearchPath, ::testing::ValuesIn(blend::kernel_sets()),
                         [](const ::testing::TestParamInfo<blend::kernel_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
