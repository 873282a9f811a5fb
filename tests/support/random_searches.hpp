// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Random calls of the search method, each checked against the one-query
// rule bit for bit: the kinds of edges users have (equally spaced, moved off
// their grid by a little or by nearly a spacing, irregular, with steps, a
// repeated last edge, NaN, an infinite end), rising and falling, with every
// kind of query (inside, on and next to edges, far outside, NaN, infinite).
// Lengths and query counts are drawn so that every probe order of the search
// (bisection, grid guess, bracket table) comes up. Plain C++: the suite runs
// a few thousand calls, tests/kernels/search_soak.cpp as many as it is asked for.

#include "shared/kernels/kernel_sets.hpp"
#include "shared/rules/edges.hpp"
#include "exact_doubles.hpp"
#include "placed_doubles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace blend::test {

enum class edge_kind { linspace, jittered, irregular, steps, last_repeated, nan_inside, infinite_end };
constexpr int edge_kinds = 7;

inline const char* edge_kind_name(edge_kind k)
{
    static const char* const names[] = {"linspace",      "jittered",   "irregular",   "steps",
                                        "last repeated", "NaN inside", "infinite end"};
    return names[static_cast<int>(k)];
}

struct random_call {
    edge_kind kind;
    bool falling;
    std::vector<double> x;
    std::vector<double> y;  // n * columns
    std::vector<double> xi;
    std::int64_t columns;
};

// One random call, its edges passing the edge check.
inline random_call draw_call(std::mt19937_64& rng, std::int32_t longest)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    random_call c;
    c.kind = static_cast<edge_kind>(rng() % edge_kinds);
    c.falling = rng() % 3 == 0;
    // Lengths spread evenly over their logarithm, from 2 on.
    const double most = std::log(double(longest));
    const auto n = std::max<std::int32_t>(2, std::int32_t(std::exp(unit(rng) * most)));
    const double origin = std::ldexp(unit(rng) - 0.5, int(rng() % 40) - 20);
    const double spacing = std::ldexp(0.5 + unit(rng), int(rng() % 30) - 15);
    // Jitter from a sliver to past half a spacing, around where the grid's
    // check gives up.
    const double jitter = c.kind == edge_kind::jittered ? unit(rng) * 0.7 : 0.0;
    c.x.resize(n);
    double v = origin;
    for (std::int32_t i = 0; i < n; ++i) {
        switch (c.kind) {
        case edge_kind::irregular:
            c.x[i] = v;
            v += spacing * (0.01 + unit(rng));
            break;
        case edge_kind::steps:
            c.x[i] = v;
            if (rng() % 4 != 0) v += spacing;
            break;
        default:
            c.x[i] = origin + spacing * i;
            if (i > 0 && i < n - 1) c.x[i] += spacing * jitter * (2 * unit(rng) - 1);
        }
    }
    if (c.kind == edge_kind::last_repeated && n > 2) c.x[n - 1] = c.x[n - 2];
    if (c.kind == edge_kind::nan_inside) c.x[rng() % n] = nan;
    if (c.kind == edge_kind::infinite_end) c.x[n - 1] = inf;
    if (c.falling) {
        std::reverse(c.x.begin(), c.x.end());
        // Falling edges may not repeat.
        for (std::int32_t i = 1; i < n; ++i)
            if (c.x[i] == c.x[i - 1]) c.x[i] = std::nextafter(c.x[i - 1], -inf);
    }
    if (!(c.x[1] != c.x[0])) c.x[1] = c.falling ? c.x[0] - spacing : c.x[0] + spacing;
    if (!blend::edges_monotonic(c.x.data(), n)) {
        // A rare draw (NaN beside a repeat, say) the check turns away: fall
        // back to equally spaced edges.
        for (std::int32_t i = 0; i < n; ++i) c.x[i] = origin + (c.falling ? -spacing : spacing) * i;
        c.kind = edge_kind::linspace;
    }
    // Query counts around the thresholds of the probe orders: n/16, n/2,
    // 4 per bucket, and the group and block widths.
    const std::int64_t counts[] = {1 + std::int64_t(rng() % 17), n / 16 + std::int64_t(rng() % 9),
                                   n / 2 + std::int64_t(rng() % 9), 2 * std::int64_t{n} + 3,
                                   4 * std::int64_t{n} + std::int64_t(rng() % 300)};
    const std::int64_t m = std::min<std::int64_t>(counts[rng() % 5], 1 << 20);
    c.columns = rng() % 4 == 0 ? 2 + std::int64_t(rng() % 8) : 1;
    c.y.resize(std::size_t(n) * std::size_t(c.columns));
    for (double& e : c.y) e = rng() % 64 == 0 ? inf : unit(rng) * 100 - 50;
    // Finite edges to draw queries around.
    std::vector<double> finite;
    for (double e : c.x)
        if (std::isfinite(e)) finite.push_back(e);
    if (finite.empty()) finite.push_back(0);
    const auto [lo, hi] = std::minmax_element(finite.begin(), finite.end());
    const double reach = (*hi - *lo) * 0.2 + 1e-300;
    c.xi.resize(std::size_t(m));
    for (double& q : c.xi) {
        const std::uint64_t r = rng() % 32;
        const double e = finite[rng() % finite.size()];
        q = r == 0   ? nan
            : r == 1 ? (rng() % 2 ? inf : -inf)
            : r == 2 ? (rng() % 2 ? 1e300 : -1e300)
            : r < 8  ? e
            : r < 12 ? std::nextafter(e, rng() % 2 ? inf : -inf)
                     : *lo - reach + (*hi - *lo + 2 * reach) * unit(rng);
    }
    if (rng() % 4 == 0) std::sort(c.xi.begin(), c.xi.end(), [](double a, double b) { return a < b; });
    return c;
}

// Runs the call's search on `path`, queries placed `offset` bytes past a
// 32-byte boundary, and counts the results that differ from the one-query
// rule; the first few are described in `report`.
inline std::int64_t mismatches_in(const random_call& c, const blend::kernel_set& path,
                                  std::size_t offset, std::string& report)
{
    const auto n = static_cast<std::int32_t>(c.x.size());
    const auto m = static_cast<std::int32_t>(c.xi.size());
    const placed_doubles xi(c.xi, offset);
    std::vector<double> yi(std::size_t(m) * std::size_t(c.columns));
    path.search(n, c.x.data(), m, c.columns, c.y.data(), xi.data(), yi.data());
    std::int64_t bad = 0;
    for (std::int64_t col = 0; col < c.columns; ++col) {
        const double* y = c.y.data() + col * n;
        for (std::int32_t j = 0; j < m; ++j) {
            const double expected = one_query(c.x.data(), n, y, c.xi[j], 0);
            const double got = yi[std::size_t(col * m + j)];
            if (same_double(got, expected)) continue;
            if (bad++ < 3) {
                char line[256];
                std::snprintf(line, sizeof line,
                              "%s: %s%s n=%d m=%d columns=%lld q=%a: %a, the one-query rule %a\n",
                              path.name, c.falling ? "falling " : "", edge_kind_name(c.kind), n,
                              m, static_cast<long long>(c.columns), c.xi[j], got, expected);
                report += line;
            }
        }
    }
    return bad;
}

}  // namespace blend::test
