// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The AVX2 path: both methods with four queries per packed operation. This
// file alone is built with -mavx2 (and without fma); the path runs only where
// kernel_path::supported() finds AVX2, a check made in the baseline's code.
// Everything it compiles, its two kernels and every inline routine of the
// stages they use, lands in interp::avx2 (isa_namespace.hpp), so no copy made
// here can stand in for a routine of the baseline's.

#include "kernel_paths.hpp"
#include "../lanes/lanes_avx2.hpp"
#include "methods.hpp"

namespace interp {
inline namespace BLEND_ISA {

void blend_uniform_avx2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi)
{
    blend_uniform_method<avx2_lanes>(n, x, m, columns, y, xi, yi);
}

void blend_searched_avx2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi)
{
    blend_search_method<avx2_lanes>(n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA

extern const kernel_path avx2_kernel_path{"AVX2", avx2_lanes::width, cpu_feature::avx2,
                                          blend_uniform_avx2, blend_searched_avx2};

}  // namespace interp
