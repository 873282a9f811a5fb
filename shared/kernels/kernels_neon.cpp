// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The NEON path: both methods with two queries per packed operation. Built
// for the arm64 baseline, which always has Advanced SIMD; empty where the
// baseline is another (lanes.hpp), so that every build recipe may list every
// path's file.

#include "../lanes/lanes.hpp"

#if defined(BLEND_PACKED_NEON)
#include "kernel_paths.hpp"
#include "methods.hpp"

namespace interp {
inline namespace BLEND_ISA {

void blend_uniform_neon(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi)
{
    blend_uniform_method<neon_lanes>(n, x, m, columns, y, xi, yi);
}

void blend_searched_neon(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi)
{
    blend_search_method<neon_lanes>(n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA

extern const kernel_path neon_kernel_path{"NEON", neon_lanes::width, cpu_feature::none,
                                          blend_uniform_neon, blend_searched_neon};

}  // namespace interp
#endif
