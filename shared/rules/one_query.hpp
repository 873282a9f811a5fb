// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The one-query rule of each method: locate a query, clamp it to a segment,
// blend that segment's two values (blend.hpp), one query at a time. Every
// kernel gives these bits (the kernel contract, kernels/kernel_sets.hpp).
//
// Positions and segments count from 1: segment k joins edges k and k + 1 and
// lies in 1..n-1; x(k) is x[k - 1]. Preconditions everywhere: n >= 2 and x
// has passed edges_monotonic; arrays may start at any 4-byte boundary.

#include "../lanes/isa_namespace.hpp"
#include "../lanes/element_access.hpp"
#include "blend.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// Bisection over the whole edge vector; returns a position in 0..n.
//
// The direction of the search is x(1) < x(n) alone (false when either is NaN).
//   rising:  the largest j with x(j) < q, or 0 when no edge lies below q;
//   falling: the largest j with x(j) >= q, or 0 when q lies above every edge.
// Then q == x(1) gives 1 and q == x(n) gives n, in that order of tests.
// NaN goes to 0 rising, n falling.
inline std::int32_t find_interval(const double* x, std::int32_t n, double q)
{
    // 64-bit bounds: hi starts at n + 1, which need not fit in 32 bits.
    std::int64_t lo = 0;
    std::int64_t hi = std::int64_t{n} + 1;
    const double first = read_element(x, 0);
    const double last = read_element(x, n - 1);
    const bool rising = first < last;
    while (hi - lo != 1) {
        const std::int64_t mid = (lo + hi) / 2;
        const bool below = read_element(x, mid - 1) < q;
        if (rising != below) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    if (q == first) return 1;
    if (q == last) return n;
    return static_cast<std::int32_t>(lo);
}

// First at most n - 1, then at least 1.
inline std::int32_t clamp_segment(std::int32_t p, std::int32_t n)
{
    const std::int32_t last = n - 1;
    const std::int32_t k = p < last ? p : last;
    return k > 1 ? k : 1;
}

// The uniform-grid rule with its clamp: trunc((q - x1) / h) + 1, limited to
// the segments 1..n-1 (NaN and -inf to 1, +inf to n - 1). The quotient is
// limited in doubles before it is truncated, so no conversion sees a value
// outside 0..n-2; the lanes take the same two comparisons in this order.
inline std::int32_t uniform_segment(double q, double x1, double h, double last_minus_one)
{
    const double t = (q - x1) / h;
    double limited = t > 0.0 ? t : 0.0;  // NaN goes to 0
    limited = limited < last_minus_one ? limited : last_minus_one;
    return static_cast<std::int32_t>(limited) + 1;
}

// The weight (blend.hpp) of q in segment k.
inline double segment_weight(const double* x, std::int32_t k, double q)
{
    return weight<one_value_lane>(q, read_element(x, k - 1), read_element(x, k));
}

inline double blend(double yl, double yr, double w) { return blend<one_value_lane>(yl, yr, w); }

// The value of y (n values) at q in segment k.
inline double blend_segment(const double* x, const double* y, std::int32_t k, double q)
{
    return blend(read_element(y, k - 1), read_element(y, k), segment_weight(x, k, q));
}

inline std::int32_t search_segment(const double* x, std::int32_t n, double q)
{
    return clamp_segment(find_interval(x, n, q), n);
}

// What the uniform-grid method prepares once per call.
struct uniform_grid {
    double x1;
    double h;
    double last_minus_one;  // n - 2, the largest quotient that keeps its segment

    uniform_grid(const double* x, std::int32_t n)
        : x1(read_element(x, 0)),
          h(read_element(x, 1) - x1),
          last_minus_one(static_cast<double>(n - 2))
    {
    }
    std::int32_t segment(double q) const { return uniform_segment(q, x1, h, last_minus_one); }
};

// The rule itself: method 1 the uniform grid, every other code the search.
inline std::int32_t one_query_segment(const double* x, std::int32_t n, double q,
                                      std::int32_t method)
{
    return method == 1 ? uniform_grid(x, n).segment(q) : search_segment(x, n, q);
}

inline double one_query(const double* x, std::int32_t n, const double* y, double q,
                        std::int32_t method)
{
    return blend_segment(x, y, one_query_segment(x, n, q, method), q);
}

}  // namespace BLEND_ISA
}  // namespace blend
