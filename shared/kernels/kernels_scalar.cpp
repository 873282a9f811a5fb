// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The scalar path: both methods with plain doubles, two lanes at a time. The
// path of any processor without a packed one, and in every build the
// reference path that the tests hold the packed ones to.

#include "kernel_paths.hpp"
#include "../lanes/lanes_scalar.hpp"
#include "methods.hpp"

namespace interp {
inline namespace BLEND_ISA {

void blend_uniform_scalar(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                          const double* y, const double* xi, double* yi)
{
    blend_uniform_method<scalar_lanes>(n, x, m, columns, y, xi, yi);
}

void blend_searched_scalar(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                           const double* y, const double* xi, double* yi)
{
    blend_search_method<scalar_lanes>(n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA

extern const kernel_path scalar_kernel_path{"scalar", scalar_lanes::width, cpu_feature::none,
                                            blend_uniform_scalar, blend_searched_scalar};

}  // namespace interp
