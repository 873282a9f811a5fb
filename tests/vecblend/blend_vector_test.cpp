// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// blend_vector and each build of its uniform-grid method, against the
// one-query rule, bit for bit, in every placement of the query and result
// vectors, with the edges ending at a page that cannot be read.

#include "shared/rules/edges.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/kernels/group_schedule.hpp"
#include "shared/kernels/search_plan.hpp"
#include "vecblend/blend_vector.hpp"
#include "edge_tables.hpp"
#include "one_query_rule.hpp"
#include "guarded_pages.hpp"
#include "placed_doubles.hpp"
#include "query_handling.hpp"
#include "random_searches.hpp"
#include "search_order_cases.hpp"

#include <gtest/gtest.h>

#include <random>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using blend::test::inf;
using blend::test::nan;
using blend::test::one_query;
using blend::test::placed_doubles;
using blend::test::same_double;
using search_plan = blend::search_plan<blend::baseline_lanes>;

struct grid_case {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
};

const std::vector<grid_case>& grids()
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
std::vector<double> ordinary_queries(const grid_case& g, std::size_t m)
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
constexpr std::size_t offsets[] = {0, 8, 16, 24, 32, 40, 48, 56, 4};

// ---------------------------------------------------------------------------
// Each build of the uniform-grid method. A later build joins by its entry in
// kernel_sets(); these suites then run on it as well.

class UniformPath : public ::testing::TestWithParam<blend::kernel_set> {
protected:
    void SetUp() override
    {
        if (!GetParam().supported()) GTEST_SKIP() << GetParam().name << " not supported here";
    }
    void run(const grid_case& g, const std::vector<double>& queries, std::size_t xi_offset,
             std::size_t yi_offset)
    {
        const auto n = static_cast<std::int32_t>(g.x.size());
        const blend::test::doubles_at_page_end x(g.x);
        expect_one_query_results(g, queries, xi_offset, yi_offset, 1,
                                 [&](const double* xi, double* yi, std::int32_t m) {
                                     GetParam().uniform(n, x.data(), m, 1, g.y.data(), xi, yi);
                                 });
    }
};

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
// alignment) and give the same bits. The values sit 12 bytes past a 32-byte
// boundary, so the two vectors are placed differently.
constexpr std::size_t edges_offset = 4;
constexpr std::size_t values_offset = 12;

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

}  // namespace

namespace blend {
// Names the path in gtest's output instead of dumping its bytes.
void PrintTo(const kernel_set& p, std::ostream* os) { *os << p.name; }
}  // namespace blend

namespace {

INSTANTIATE_TEST_SUITE_P(Paths, UniformPath, ::testing::ValuesIn(blend::kernel_sets()),
                         [](const ::testing::TestParamInfo<blend::kernel_set>& info) {
                             return std::string(info.param.name);
                         });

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

constexpr worked_value unequal_values[] = {
    // uniform grid: segment 3 from x(1) = 0 and h = 1, extended back to 2
    {"2.0 uniform", 2.0, 1, 48.75},
    {"2.0 search", 2.0, 0, 32.5},
    // every code but 1 selects the search method
    {"2.0 code 2", 2.0, 2, 32.5},
    {"2.0 code -1", 2.0, -1, 32.5},
    // both methods agree in segment 1 and before it
    {"0.5 uniform", 0.5, 1, 15.0},
    {"0.5 search", 0.5, 0, 15.0},
    {"-1 uniform", -1.0, 1, 0.0},
    {"-1 search", -1.0, 0, 0.0},
};

TEST(BlendVector, UnequallySpacedWorkedValues)
{
    const double x[] = {0, 1, 3, 7};
    const double y[] = {10, 20, 45, 30};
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
