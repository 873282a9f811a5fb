// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// What every test, fuzzer and benchmark compares results with: the
// one-query rule (one_query in shared/rules/one_query.hpp, taken into
// blend::test with an overload for vectors), same_double, and the special
// values that the tables use. Plain C++, no test framework: the fuzzers and
// benchmarks include it too.

#include "shared/rules/one_query.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace blend::test {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using blend::one_query;
using blend::one_query_segment;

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
