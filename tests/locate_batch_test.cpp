// The batched locator against find_interval, query by query and lane by lane.
// The batch must make the same probes as the one-query bisection, so the
// tables here are the ones where a different probe order would show: NaN
// inside or at the end of the edges, repeated edges, x(1) >= x(n), infinities.

#include "shared/edges.hpp"
#include "shared/locate.hpp"
#include "shared/locate_batch.hpp"
#include "edge_tables.hpp"
#include "placed_doubles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using interp::batch_search;
using interp::find_interval;
using interp::probe_order;

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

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

template <int B>
int compare_with(const batch_search& search, const std::vector<double>& x,
                 const std::vector<double>& queries, const char* order)
{
    const std::int32_t n = static_cast<std::int32_t>(x.size());
    const std::size_t m = queries.size();
    int mismatches = 0;
    for (std::size_t start = 0; start < m; ++start) {
        double q[B];
        for (int j = 0; j < B; ++j) q[j] = queries[(start + j) % m];
        std::int32_t pos[B];
        search.locate<B>(q, pos);
        for (int j = 0; j < B; ++j) {
            const std::int32_t expected = find_interval(x.data(), n, q[j]);
            if (pos[j] != expected && mismatches++ == 0) {
                ADD_FAILURE() << order << " B=" << B << " lane " << j << " x=" << show(x)
                              << " q=" << show({q[j]}) << ": position " << pos[j]
                              << ", find_interval gives " << expected;
            }
        }
    }
    return mismatches;
}

bool has_nan(const std::vector<double>& x)
{
    for (double e : x)
        if (std::isnan(e)) return true;
    return false;
}

// Whether a requested probe order may come out as `got`: with NaN in the
// edges, or one infinity repeated, only the bisection is exact; otherwise
// halving always is, and the
// brackets need finite ends a finite, nonzero distance apart (and a scale,
// buckets over that distance, that does not overflow).
bool order_fits(const std::vector<double>& x, probe_order wanted, probe_order got)
{
    const bool constant = x.front() == x.back();  // one infinity repeated
    if (wanted == probe_order::bisection || has_nan(x) || constant)
        return got == probe_order::bisection;
    const double span = x.back() - x.front();
    if (wanted == probe_order::halving || !std::isfinite(span) || span == 0)
        return got == probe_order::halving;
    if (!std::isfinite(4096 / span))
        return got == probe_order::halving || got == probe_order::bracketed;
    return got == probe_order::bracketed;
}

const char* order_name(probe_order o)
{
    return o == probe_order::bisection ? "bisection"
           : o == probe_order::halving ? "halving"
                                       : "bracketed";
}

int orders_seen[3] = {};

// Locates every query with batches of B, putting each query in every lane in
// turn (the other lanes hold the other queries), and compares with
// find_interval, in each probe order that the table allows. Returns the
// number of mismatches, after printing the first.
template <int B>
int compare_batches(const std::vector<double>& x, const std::vector<double>& queries)
{
    const std::int32_t n = static_cast<std::int32_t>(x.size());
    int mismatches = 0;
    for (probe_order wanted :
         {probe_order::bisection, probe_order::halving, probe_order::bracketed}) {
        const batch_search search(x.data(), n, wanted);
        if (!order_fits(x, wanted, search.order())) {
            ADD_FAILURE() << "x=" << show(x) << ": asked for " << order_name(wanted) << ", got "
                          << order_name(search.order());
            return 1;
        }
        ++orders_seen[int(search.order())];
        mismatches += compare_with<B>(search, x, queries, order_name(search.order()));
    }
    return mismatches;
}

int compare_all_widths(const std::vector<double>& x, const std::vector<double>& queries)
{
    return compare_batches<1>(x, queries) + compare_batches<2>(x, queries) +
           compare_batches<3>(x, queries) + compare_batches<4>(x, queries) +
           compare_batches<batch_search::width>(x, queries);
}

using blendtest::probing_queries;

// The pass that licenses the faster orders sees a NaN wherever it is, in
// the packed part of the loop or in its tail, and of either sign.
TEST(BatchSearch, NanPassFindsEveryPlace)
{
    for (int n = 1; n <= 11; ++n) {
        std::vector<double> x(n);
        for (int i = 0; i < n; ++i) x[i] = i;
        EXPECT_TRUE(interp::edges_free_of_nan(x.data(), n)) << "n=" << n;
        for (int at = 0; at < n; ++at) {
            for (double bad : {nan, -nan}) {
                x[at] = bad;
                EXPECT_FALSE(interp::edges_free_of_nan(x.data(), n)) << "n=" << n << " at " << at;
            }
            x[at] = at;
        }
    }
}

struct table_case {
    const char* name;
    std::vector<double> x;
};

TEST(BatchSearch, MatchesFindIntervalOnTrickyTables)
{
    std::fill(std::begin(orders_seen), std::end(orders_seen), 0);
    for (const blendtest::edge_table& c : blendtest::tricky_edge_tables()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(interp::edges_monotonic(c.x.data(), std::int32_t(c.x.size()))) << c.name;
        EXPECT_EQ(compare_all_widths(c.x, probing_queries(c.x)), 0) << c.name;
    }
    for (probe_order o : {probe_order::bisection, probe_order::halving, probe_order::bracketed})
        EXPECT_GT(orders_seen[int(o)], 0) << order_name(o) << " never ran";
}

// Hosts may place the edges 4 bytes off: the NaN pass, the bracket table and
// every probe, batched or alone, must read them there (the sanitizer build
// checks alignment) and find the same positions.
TEST(BatchSearch, EdgesFourBytesOffInEveryOrder)
{
    const std::vector<table_case> cases = {
        {"rising, packed pass and tail", {0, 1, 5, 6, 7, 9, 10}},
        {"falling", {9, 7, 6, 5, 1, 0}},
        {"repeated", {0, 1, 1, 2, 2, 3}},
        {"NaN inside", {0, 1, nan, 3, 4}},
    };
    for (const table_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = std::int32_t(c.x.size());
        const blendtest::placed_doubles x(c.x, 4);
        EXPECT_EQ(interp::edges_free_of_nan(x.data(), n), !has_nan(c.x));
        const std::vector<double> queries = probing_queries(c.x);
        for (probe_order wanted :
             {probe_order::bisection, probe_order::halving, probe_order::bracketed}) {
            const batch_search search(x.data(), n, wanted);
            EXPECT_TRUE(order_fits(c.x, wanted, search.order())) << order_name(wanted);
            const char* order = order_name(search.order());
            EXPECT_EQ(compare_with<8>(search, c.x, queries, order) +
                          compare_with<3>(search, c.x, queries, order),
                      0);
            for (double q : queries) {
                EXPECT_EQ(search.locate_one(q), find_interval(c.x.data(), n, q))
                    << order << " q=" << show({q});
            }
        }
    }
}

// Every edge vector of length 2..6 over a small alphabet that passes the edge
// check, with every query that can matter. This covers every pattern of NaN,
// repeats and infinities at these lengths, across both probe counts.
TEST(BatchSearch, MatchesFindIntervalOnEverySmallTable)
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
            if (interp::edges_monotonic(x.data(), n)) {
                ++tables;
                ASSERT_EQ(compare_batches<4>(x, queries) + compare_batches<8>(x, queries), 0);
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
TEST(BatchSearch, MatchesFindIntervalForEveryLength)
{
    for (int n = 2; n <= 300; ++n) {
        std::vector<double> up(n), down(n);
        for (int i = 0; i < n; ++i) {
            up[i] = i;
            down[i] = n - i;
        }
        ASSERT_EQ(compare_all_widths(up, probing_queries(up)), 0) << "rising n=" << n;
        ASSERT_EQ(compare_all_widths(down, probing_queries(down)), 0) << "falling n=" << n;
        // A NaN in the last place turns the search around.
        up.back() = nan;
        ASSERT_EQ(compare_batches<8>(up, probing_queries(up)), 0) << "NaN last n=" << n;
    }
}

// Random sorted edges with random repeats and NaN, random queries, lengths up
// to 2^17 so the probe counts past the small tables are covered too.
TEST(BatchSearch, MatchesFindIntervalOnRandomData)
{
    std::fill(std::begin(orders_seen), std::end(orders_seen), 0);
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
        ASSERT_TRUE(interp::edges_monotonic(x.data(), n)) << "round " << round;
        const double lo = std::min(x.front(), x[n - 2]) - 1;
        const double hi = std::max(x.front(), x[n - 2]) + 1;
        std::vector<double> q(512);
        for (double& e : q) {
            const std::uint64_t r = rng() % 16;
            e = r == 0 ? x[rng() % n] : r == 1 ? nan : lo + (hi - lo) * unit(rng);
        }
        ASSERT_EQ(compare_batches<8>(x, q) + compare_batches<3>(x, q), 0) << "round " << round;
    }
    for (probe_order o : {probe_order::bisection, probe_order::halving, probe_order::bracketed})
        EXPECT_GT(orders_seen[int(o)], 0) << order_name(o) << " never ran";
}

}  // namespace
