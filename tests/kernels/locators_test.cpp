// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The search's plan and locators against find_interval and the one-query
// rule, query by query and lane by lane. A locator must make the probes that
// give find_interval's position, so the tables here are the ones where a
// different probe order would show: NaN inside or at the end of the edges,
// repeated edges, x(1) >= x(n), infinities. The edges end where readable
// memory ends, so that a probe of x(n+1) stops the test.

#include "shared/rules/edges.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/rules/one_query.hpp"
#include "shared/kernels/search_method.hpp"
#include "shared/kernels/search_plan.hpp"
#include "edge_tables.hpp"
#include "guarded_pages.hpp"
#include "one_query_rule.hpp"
#include "placed_doubles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using L = blend::baseline_lanes;
using plan_type = blend::search_plan<L>;
using blend::find_interval;
using blend::probe_order;
using blend::test::doubles_at_page_end;
using blend::test::inf;
using blend::test::nan;

std::string show(const std::vector<double>& v)
{
    std::string s = "(";
    char buf[40];
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%a", i ? ", " : "", v[i]);
        s += buf;
    }
    return s + ")";
}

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

// What a grid locator is built from: the edges and their checked grid.
struct grid_plan {
    const double* x;
    std::int32_t n;
    blend::grid_guess grid_index;
    std::uint32_t places;

    grid_plan(const double* edges, std::int32_t count) : x(edges), n(count)
    {
        const bool rising = blend::read_element(x, 0) < blend::read_element(x, n - 1);
        places = grid_index.check(x, n, rising);
    }
    grid_plan(const grid_plan&) = delete;

    const double* edges() const { return x; }
    std::int32_t edge_count() const { return n; }
    double last() const { return blend::read_element(x, n - 1); }
    const blend::grid_guess& grid() const { return grid_index; }
};

// Whether a sorted, NaN-free edge vector leaves a usable bucket scale: finite
// ends a finite, nonzero distance apart, and buckets over that distance
// that do not overflow.
bool scale_usable(const std::vector<double>& x, std::int32_t buckets)
{
    const double span = x.back() - x.front();
    return std::isfinite(span) && span != 0 && std::isfinite(buckets / span) && buckets / span != 0;
}

// Every query through a bracket locator, in each lane of a group and in the
// queries a block leaves over, against the one-query rule's segment.
template <bool Rising, template <class, bool> class Window = blend::bracket_reader, class Plan>
int compare_brackets_in(const Plan& plan, const std::vector<double>& xv,
                        const std::vector<double>& queries, const std::string& what)
{
    const blend::bracket_locator<L, Rising, Window<L, Rising>> locator(plan);
    const std::int32_t n = plan.n;
    const std::size_t m = queries.size();
    int mismatches = 0;
    const auto expect = [&](std::int32_t left, double q, const char* where) {
        const std::int32_t expected = blend::search_segment(xv.data(), n, q) - 1;
        if (left != expected && mismatches++ == 0) {
            ADD_FAILURE() << what << " " << where
                          << " x=" << show(xv) << " q=" << show({q}) << ": left edge " << left
                          << ", the one-query rule gives " << expected;
        }
    };
    for (std::size_t start = 0; start < m; ++start) {
        double q[L::width];
        for (int j = 0; j < L::width; ++j) q[j] = queries[(start + j) % m];
        std::int32_t left[L::width];
        L::store_index(left, locator.group(L::load(q)));
        for (int j = 0; j < L::width; ++j) expect(left[j], q[j], "group");
    }
    // A block of a length that leaves queries over.
    const std::int32_t count = std::int32_t(m) - (m > 1 && m % L::width == 0 ? 1 : 0);
    std::vector<std::int32_t> left(m);
    blend::locate_block<L>(locator, queries.data(), count, left.data());
    for (std::int32_t j = 0; j < count; ++j) expect(left[j], queries[j], "block");
    return mismatches;
}

// The grid locator, wherever the grid's check vouches for the edges.
int compare_grid(const double* x, const std::vector<double>& xv, const std::vector<double>& queries)
{
    const grid_plan plan(x, std::int32_t(xv.size()));
    if (plan.places == 0) return 0;
    EXPECT_GE(plan.places, 2u);
    EXPECT_LE(plan.places, blend::tuning::grid_places);
    const std::string what = "grid (" + std::to_string(plan.places) + " places)";
    return xv.front() < xv.back()
               ? compare_brackets_in<true, blend::grid_reader>(plan, xv, queries, what)
               : compare_brackets_in<false, blend::grid_reader>(plan, xv, queries, what);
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

}  // namespace
