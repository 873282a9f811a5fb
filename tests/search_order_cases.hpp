// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Calls that reach each probe order the search method can choose, for the
// tests that place edges and values 4 bytes off: every batch, the queries
// after the last batch and the bracket table all read x there.

#include "shared/kernels/search_plan.hpp"

#include <cstdint>

namespace blendtest {

struct search_order_case {
    const char* name;
    std::int32_t n;
    std::int32_t m;
    bool nan_inside;            // a NaN edge leaves only the bisection
    interp::probe_order order;  // what the search method picks for m queries
};

constexpr search_order_case search_order_cases[] = {
    {"few queries for many edges", 400, 21, false, interp::probe_order::bisection},
    {"NaN inside", 9, 21, true, interp::probe_order::bisection},
    {"too few queries for a table", 9, 21, false, interp::probe_order::bisection},
    {"bracketed", 64, 301, false, interp::probe_order::bracketed},
};

}  // namespace blendtest
