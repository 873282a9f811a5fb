// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Built with -mavx2 and without fma: only called when the processor has AVX2.
#include "floor.hpp"
#include "floor_loop.hpp"
#include "shared/lanes/lanes_avx2.hpp"

namespace blendbench {

void floor_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    floor_loop<blend::avx2_lanes>(n, x, m, y, xi, yi);
}

}  // namespace blendbench
