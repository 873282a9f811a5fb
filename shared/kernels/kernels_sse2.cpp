// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The SSE2 path: both methods with two queries per packed operation. Built
// for the x86-64 baseline, which always has SSE2; empty where the baseline is
// another (lanes.hpp), so that every build recipe may list every path's file.

#include "../lanes/lanes.hpp"

#if defined(BLEND_PACKED_SSE2)
#include "kernel_paths.hpp"
#include "methods.hpp"

namespace interp {
inline namespace BLEND_ISA {

void blend_uniform_sse2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi)
{
    blend_uniform_method<sse2_lanes>(n, x, m, columns, y, xi, yi);
}

void blend_searched_sse2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi)
{
    blend_search_method<sse2_lanes>(n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA

extern const kernel_path sse2_kernel_path{"SSE2", sse2_lanes::width, cpu_feature::none,
                                          blend_uniform_sse2, blend_searched_sse2};

}  // namespace interp
#endif
