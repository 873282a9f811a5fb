// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Writes the golden table (golden_results.txt beside this file) to standard
// output: for every fixture below and every query, the value that the
// one-query rule of each method gives for each column, as hex doubles.
// `make golden` runs it on x86-64 and replaces the committed table; every
// other build then has to reproduce the table bit for bit.
//
// The fixtures cover each kind of case the suites use: the worked examples,
// rising and falling edges, even and uneven spacing, repeated edges, NaN and
// infinite edges, specials among the queries and the values, signed zeros,
// quotients far beyond 32 bits, and edge vectors long enough for the batched
// searches' other probe orders. Placements, lengths and paths are the
// checking suite's business: every one of them must give these values.

#include "shared/rules/edges.hpp"
#include "exact_doubles.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using blend::test::inf;
using blend::test::nan;
constexpr double tiny = std::numeric_limits<double>::denorm_min();

struct fixture {
    const char* name;
    std::vector<double> x;
    std::vector<std::vector<double>> columns;  // each of x.size() values
    std::vector<double> queries;               // the specials below are added to every fixture
};

const std::vector<double> special_queries{nan, inf, -inf, 0.0, -0.0, tiny, -1e300};

std::vector<double> ramp(int count, double first, double step)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i * step);
    return v;
}

std::vector<double> squares(int count)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(double(i) * i);
    return v;
}

std::vector<fixture> fixtures()
{
    const double two31 = 2147483648.0;
    return {
        // worked examples
        {"worked_table", {0, 1, 2, 3}, {{11, 14, 19, 26}, {21, 24, 29, 36}, {31, 34, 39, 46}},
         {-0.5, 1.25, 3.5}},
        {"unequal_rising", {0, 1, 5, 6}, {{0, 1, 3, 4}, {-7, 0.1, 1e-300, -0.0}},
         {2, -1, 8, 5, 6, 1, 0.1, 5.5, 5.999999999999999}},
        {"unequal_gateway", {0, 1, 3, 7}, {{10, 20, 45, 30}}, {2, 0.5, -1, 7, 3, 6.5}},
        {"two_edges", {0, 1}, {{1, 3}, {-1e308, 1e308}}, {-1, 0.5, 7, 1, 1e16}},
        {"rounding_of_1_minus_w", {0, 10}, {{0, 1}}, {1, 3, 7, 0.1, 11, -1}},
        // falling
        {"falling_unequal", {6, 5, 1, 0}, {{4, 3, 1, 0}, {0.3, -0.0, inf, 2}},
         {2, 5, 7, -1, 6, 1, 0.5, 5.5}},
        {"falling_even", {3, 2, 1, 0}, {{30, 20, 10, 0}}, {2.5, -1, 4, 3, 1, 0.1, 2}},
        // repeated edges
        {"repeated_inner", {0, 1, 1, 2}, {{0, 10, 20, 30}},
         {1, 0.5, 1.5, 2, 3, 0.9999999999999999, 1.0000000000000002}},
        {"repeated_last", {0, 1, 2, 2}, {{0, 10, 20, 30}}, {2, 3, 1.5, 1}},
        // special values at the edges
        {"infinite_value", {0, 1, 2, 3}, {{5, inf, 7, 8}, {-0.0, -0.0, -0.0, 1}, {nan, 1, 2, -inf}},
         {2, 1, 0.5, 1.5, 3, 2.5}},
        {"signed_zero_edges", {-0.0, 1, 2}, {{-0.0, -0.0, 1}}, {0.5, 2, 1, 3, -1}},
        // huge quotients: far beyond 32 bits, at its limits, and overflowing
        {"huge_quotient", {0, 1, 2}, {{0, 10, 30}},
         {1e10, two31 - 1, two31, two31 + 0.5, 2 * two31, -two31, -two31 - 1, 9007199254740992.0,
          1e308, -1e308, 0.9999999999999999}},
        {"tiny_spacing", {0, 1e-300, 2e-300}, {{0, 1, 3}}, {1, -1, 1.5e-300, 1e-300}},
        {"subnormal_spacing", {0, tiny, 2 * tiny}, {{0, 1, 3}}, {1, -1, tiny, 3 * tiny}},
        // NaN and infinite edges
        {"nan_last_edge", {0, 1, nan}, {{0, 1, 2}}, {0.5, 1, 2, -1}},
        {"nan_first_edge", {nan, 1, 2}, {{0, 1, 2}}, {1.5, 1, 2, 3}},
        {"nan_inner_edge", {0, nan, 2, 3}, {{0, 1, 2, 3}}, {0.5, 1, 2.5, 2, 3, 4, -1}},
        {"infinite_ends", {-inf, 0, 1, inf}, {{1, 2, 3, 4}}, {0.5, 1, -1, 2, 1e300}},
        {"falling_infinite_ends", {inf, 1, 0, -inf}, {{1, 2, 3, 4}}, {0.5, 1, -1, 2, 1e300}},
        {"repeated_infinity", {inf, inf, inf}, {{1, 2, 3}}, {1}},
        // longer edge vectors: every segment, and the batched probe orders
        {"even_40", ramp(40, -3, 0.25), {ramp(40, 1, -0.5), squares(40)},
         {-3, -2.875, 0.1, 1.75, 3.3, 6.5, 6.75, 7, 9.25, -100, 1.0000000000000002}},
        {"squares_40", squares(40), {ramp(40, 0, 1)},
         {0.5, 1, 2, 3.9, 4, 99, 100, 101, 1000, 1444, 1520, 1521, 1600, -2}},
        {"falling_40", ramp(40, 10, -0.5), {squares(40)},
         {10, 9.75, -9.5, -9.25, -20, 11, 0.3, 4.4}},
    };
}

void print_double(double d)
{
    if (std::isnan(d)) {
        std::printf(" nan");
    } else {
        std::printf(" %a", d);
    }
}

void print_list(const char* key, const std::vector<double>& v)
{
    std::printf("%s", key);
    for (double d : v) print_double(d);
    std::printf("\n");
}

}  // namespace

int main()
{
    std::printf(
        "# Golden results of the one-query rule, as hex doubles (%%a); \"nan\" is any NaN.\n"
        "# Generated on x86-64 by tests/golden/generate_golden.cpp: run `make golden`\n"
        "# to rewrite this file, never edit it by hand. Every build (native, arm64,\n"
        "# Windows, the scalar fallback), every path and every placement of the\n"
        "# queries and results must give these bits, through both kernels and both\n"
        "# gateways.\n"
        "#\n"
        "#   fixture <name>\n"
        "#   x <edges>\n"
        "#   y <values at the edges>                (one line per column)\n"
        "#   q <query> = <search method, per column> | <uniform grid, per column>\n");
    int failures = 0;
    for (fixture f : fixtures()) {
        const auto n = static_cast<std::int32_t>(f.x.size());
        if (!blend::edges_monotonic(f.x.data(), n)) {
            std::fprintf(stderr, "%s: the edges fail the edge check\n", f.name);
            ++failures;
        }
        f.queries.insert(f.queries.end(), special_queries.begin(), special_queries.end());
        std::printf("\nfixture %s\n", f.name);
        print_list("x", f.x);
        for (const std::vector<double>& column : f.columns) print_list("y", column);
        for (double q : f.queries) {
            std::printf("q");
            print_double(q);
            std::printf(" =");
            for (std::int32_t method : {0, 1}) {
                if (method == 1) std::printf(" |");
                for (const std::vector<double>& column : f.columns) {
                    print_double(blend::test::one_query(f.x, column, q, method));
                }
            }
            std::printf("\n");
        }
    }
    return failures == 0 ? 0 : 1;
}
