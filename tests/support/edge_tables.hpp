// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Edge vectors on which a search that probes other edges than find_interval,
// or rounds a bracket differently, would show: NaN inside or at the end,
// repeated edges, x(1) >= x(n), infinities, spans the brackets must cut
// exactly or refuse. Every one passes edges_monotonic.

#include "exact_doubles.hpp"

#include <cmath>
#include <vector>

namespace blend::test {

struct edge_table {
    const char* name;
    std::vector<double> x;
};

inline const std::vector<edge_table>& tricky_edge_tables()
{
    static const std::vector<edge_table> tables = {
        // rising and falling, n = 2 and a few more
        {"rising pair", {0, 1}},
        {"falling pair", {1, 0}},
        {"rising unequal", {0, 1, 5, 6}},
        {"falling unequal", {6, 5, 1, 0}},
        {"rising equal, n = 7", {0, 1, 2, 3, 4, 5, 6}},
        {"falling equal, n = 8", {7, 6, 5, 4, 3, 2, 1, 0}},
        // repeated edges
        {"repeated interior", {0, 1, 1, 2}},
        {"repeated last", {0, 1, 2, 2}},
        {"long run", {0, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
        {"runs everywhere", {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5}},
        // NaN
        {"NaN at the end", {0, 1, nan}},
        {"NaN at the end, n = 9", {0, 1, 2, 3, 4, 5, 6, 7, nan}},
        {"NaN first", {nan, 0, 1}},
        {"NaN inside", {0, 1, nan, 2}},
        {"NaN scattered", {0, 1, nan, 3, 4, nan, nan, 7, 8, nan, 10}},
        {"all NaN", {nan, nan, nan, nan, nan}},
        // x(1) >= x(n) in a vector the check passes as rising
        {"NaN first and last", {nan, 1, 2, 3, nan}},
        // spans that the brackets must cut exactly, or refuse
        {"signed zero first", {-0.0, 1, 2, 3}},
        {"clustered", {0, 1e-9, 2e-9, 3e-9, 0.5, 0.5, 1, 1e9}},
        {"huge span", {-1e300, -1, 0, 1, 1e300}},
        {"span overflows", {-1e308, 0, 1e308}},
        {"denormal span", {0, 5e-324, 1e-323}},
        {"falling wide", {1e300, 3, 2, 1, -1e300}},
        // infinities
        {"from -inf", {-inf, 0, 1}},
        {"to +inf", {0, 1, inf}},
        {"all +inf", {inf, inf, inf}},
        {"falling to -inf", {5, 4, -inf}},
        {"falling from +inf", {inf, 4, 3, 2}},
    };
    return tables;
}

// Every query that can tell positions apart for a table: each edge, values
// between and around them, and the special values.
inline std::vector<double> probing_queries(const std::vector<double>& x)
{
    std::vector<double> q = {-inf, inf, nan, -0.0, 0.0, -1e300, 1e300};
    for (double e : x) {
        q.push_back(e);
        if (std::isfinite(e)) {
            q.push_back(std::nextafter(e, -inf));
            q.push_back(std::nextafter(e, inf));
            q.push_back(e - 0.25);
            q.push_back(e + 0.25);
        }
    }
    return q;
}

}  // namespace blend::test
