// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The arithmetic of one value, written once over a lane type: the weight of
// a query in its segment, and the blend of the segment's two values with it.
// The one-query rule (one_query.hpp) runs it on one_lane, a single double;
// the group schedule (kernels/one_column.hpp) and the block schedule
// (kernels/many_columns.hpp) run it on a packed lane type (lanes/lanes.hpp).
// Every lane therefore goes through the one-query rule's operations, in its
// order, each rounded to double on its own (the build turns off contraction,
// so a*b + c is never fused). This is the only place the arithmetic is
// written.

#include "../lanes/isa_namespace.hpp"
#include "../lanes/portability.hpp"

namespace blend {
inline namespace BLEND_ISA {

// A lane type of one double: the operations that weight and blend use, each
// the plain double operation.
struct one_lane {
    using vec = double;
    static constexpr int width = 1;

    static double broadcast(double d) { return d; }
    static double add(double a, double b) { return a + b; }
    static double sub(double a, double b) { return a - b; }
    static double mul(double a, double b) { return a * b; }
    static double div(double a, double b) { return a / b; }
};

// w = 1 - (q - left) / (right - left), for q in the segment whose edges
// hold left and right: 1 at the left edge, 0 at the right, beyond those
// outside the segment.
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
