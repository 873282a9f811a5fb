// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The arithmetic of one value, written once over a lane type: the one-query
// rule (one_query.hpp) runs it on one_value_lane, the schedules on packed
// lanes, so every lane takes the rule's operations in its order, each
// rounded on its own (the build turns off contraction: no a*b + c is fused).

#include "../lanes/isa_namespace.hpp"
#include "../lanes/portability.hpp"

namespace blend {
inline namespace BLEND_ISA {

// One double: the operations that weight and blend use.
struct one_value_lane {
    using vec = double;
    static constexpr int width = 1;

    static double broadcast(double d) { return d; }
    static double add(double a, double b) { return a + b; }
    static double sub(double a, double b) { return a - b; }
    static double mul(double a, double b) { return a * b; }
    static double div(double a, double b) { return a / b; }
};

// The weight w = 1 - (q - x(k)) / (x(k+1) - x(k)) of q in segment k, whose
// edges hold left = x(k) and right = x(k+1): 1 at the left edge, 0 at the
// right, beyond those outside the segment.
template <class Lanes>
BLEND_ALWAYS_INLINE typename Lanes::vec weight(typename Lanes::vec q, typename Lanes::vec left,
                                               typename Lanes::vec right)
{
    using L = Lanes;
    const typename L::vec a = L::sub(q, left);
    const typename L::vec b = L::sub(right, left);
    return L::sub(L::broadcast(1.0), L::div(a, b));
}

// yl*w + yr*(1 - w), with 1 - w formed from the rounded w; each product and
// the sum rounded on their own.
template <class Lanes>
BLEND_ALWAYS_INLINE typename Lanes::vec blend(typename Lanes::vec yl, typename Lanes::vec yr,
                                              typename Lanes::vec w)
{
    using L = Lanes;
    const typename L::vec v = L::sub(L::broadcast(1.0), w);
    return L::add(L::mul(yl, w), L::mul(yr, v));
}

}  // namespace BLEND_ISA
}  // namespace blend
