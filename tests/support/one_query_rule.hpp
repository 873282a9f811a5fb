// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The reference that every test, fuzzer and benchmark holds the kernels to:
// the one-query rule of each method, written once from the rules of
// shared/rules/one_query.hpp (locate, clamp, weight, blend, one query at a time), with
// the comparison of results and the special values that the tables use.
// Plain C++, no test framework: the fuzzers and benchmarks include it too.

#include "shared/rules/one_query.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace blend::test {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The segment, 1..n-1, of query q: method 1 the uniform grid, every other
// code the search.
inline std::int32_t one_query_segment(const double* x, std::int32_t n, double q,
                                      std::int32_t method)
{
    return method == 1 ? blend::uniform_grid(x, n).segment(q) : blend::search_segment(x, n, q);
}

// The value of column y (n values) at query q.
inline double one_query(const double* x, std::int32_t n, const double* y, double q,
                        std::int32_t method)
{
    const std::int32_t k = one_query_segment(x, n, q, method);
    return blend::blend(y[k - 1], y[k], blend::segment_weight(x, k, q));
}

inline double one_query(const std::vector<double>& x, const std::vector<double>& y, double q,
                        std::int32_t method)
{
    return one_query(x.data(), static_cast<std::int32_t>(x.size()), y.data(), q, method);
}

// Equal bits, or NaN on both sides (which NaN is not part of the contract).
inline bool same_double(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    std::uint64_t ba, bb;
    std::memcpy(&ba, &a, sizeof ba);
    std::memcpy(&bb, &b, sizeof bb);
    return ba == bb;
}

}  // namespace blend::test
