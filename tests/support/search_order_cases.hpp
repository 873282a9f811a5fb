// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Calls that reach each probe order the search method can choose, for the
// tests that place edges and values 4 bytes off: every batch, the queries
// after the last batch, the bracket table and the grid guess all read x
// there.

#include "shared/kernels/search_plan.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace blend::test {

struct search_order_case {
    const char* name;
    std::int32_t n;
    std::int32_t m;
    bool nan_inside;            // a NaN edge leaves only the bisection
    double moved;               // every third edge moved off its grid, in spacings
    blend::probe_order order;  // what the search method picks for m queries

    // x(i) = 0.5 (i - 1), every third edge moved by `moved` spacings: by a
    // quarter the grid guess vouches for them, by three quarters it cannot.
    std::vector<double> edges() const
    {
        std::vector<double> x;
        for (std::int32_t i = 0; i < n; ++i) x.push_back(0.5 * (i + (i % 3 == 1 ? moved : 0.0)));
        if (nan_inside) x[std::size_t(n / 2)] = std::numeric_limits<double>::quiet_NaN();
        return x;
    }
};

constexpr search_order_case search_order_cases[] = {
    {"few queries for many edges", 400, 21, false, 0.75, blend::probe_order::bisection},
    {"NaN inside", 9, 21, true, 0.25, blend::probe_order::bisection},
    {"too few queries for a table", 9, 21, false, 0.75, blend::probe_order::bisection},
    {"bracketed", 64, 301, false, 0.75, blend::probe_order::bracketed},
    {"grid", 64, 301, false, 0.25, blend::probe_order::grid},
};

}  // namespace blend::test
