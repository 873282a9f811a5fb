// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The floor loop (floor.hpp), written once over a lane type: each of
// floor.cpp and floor_avx2.cpp instantiates it with the lane type its flags
// allow. The weight and blend are the kernels' own (shared/rules/blend.hpp),
// so the floor pays for exactly the arithmetic that the kernels pay for.
// It has internal linkage, so that the copies built with different flags
// never meet at the linker.

#include "shared/rules/blend.hpp"

#include <cstdint>

namespace blendbench {
namespace {

template <class Lanes>
void floor_loop(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    using L = Lanes;
    using vec = typename L::vec;
    const vec x1 = L::broadcast(x[0]);
    const vec h = L::broadcast(x[1] - x[0]);
    // The running position wraps before its last load, x(j + W + 1), would
    // pass the end.
    const std::int32_t wrap = n - (L::width + 1);
    std::int32_t j = 0;
    std::int32_t i = 0;
    for (; i + L::width <= m; i += L::width) {
        const vec q = L::load(xi + i);
        const vec t = L::div(L::sub(q, x1), h);
        const vec r = blend::blend<L>(L::load(y + j), L::load(y + j + 1),
                                       blend::weight<L>(q, L::load(x + j), L::load(x + j + 1)));
        L::store(yi + i, L::add(r, t));
        j += L::width;
        j = j < wrap ? j : 0;
    }
    for (; i < m; ++i) yi[i] = (xi[i] - x[0]) / (x[1] - x[0]);
}

}  // namespace
}  // namespace blendbench
