// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Method 1, the uniform grid of x(1) and x(2) - x(1), over a lane type: its
// locator and its kernel, which keeps the kernel contract (kernel_sets.hpp).

#include "../lanes/isa_namespace.hpp"
#include "../lanes/portability.hpp"
#include "../rules/one_query.hpp"
#include "group_schedule.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// uniform_segment and its clamp in lanes, with the same operands in the same
// order as for a query alone. The locator interface: block_schedule.hpp.
template <class Lanes>
class uniform_locator {
    using L = Lanes;
    using vec = typename L::vec;

public:
    static constexpr bool has_group = true;

    uniform_locator(const double* x, std::int32_t n)
        : grid_(x, n),
          x1_lanes_(L::broadcast(grid_.x1)),
          h_lanes_(L::broadcast(grid_.h)),
          zero_lanes_(L::broadcast(0.0)),
          last_minus_one_lanes_(L::broadcast(grid_.last_minus_one))
    {
    }

    std::int32_t segment(double q) const { return grid_.segment(q); }

    BLEND_ALWAYS_INLINE typename L::index group(vec q) const
    {
        const vec t = L::div(L::sub(q, x1_lanes_), h_lanes_);
        vec limited = L::max(t, zero_lanes_);              // t > 0 ? t : 0, NaN to 0
        limited = L::min(limited, last_minus_one_lanes_);  // then at most n - 2
        return L::truncate(limited);                       // k - 1, the 0-based left edge
    }

    BLEND_ALWAYS_INLINE void prefetch(const double*) const {}

private:
    uniform_grid grid_;
    vec x1_lanes_, h_lanes_, zero_lanes_, last_minus_one_lanes_;
};

template <class Lanes>
void uniform_method(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                    const double* y, const double* xi, double* yi)
{
    if (m <= 0 || columns <= 0) return;
    blend_table<Lanes>(uniform_locator<Lanes>(x, n), n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA
}  // namespace blend
