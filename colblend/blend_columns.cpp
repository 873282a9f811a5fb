// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "blend_columns.hpp"

#include "../shared/kernels/kernel_sets.hpp"

namespace blend {

void blend_columns(std::int32_t n, const double* x, std::int32_t m, std::int32_t d2,
                   std::int32_t d3, const double* y, const double* xi, double* yi,
                   std::int32_t method)
{
    // The product of two negative counts would pass the kernel's own test.
    if (d2 <= 0 || d3 <= 0) return;
    const std::int64_t columns = std::int64_t{d2} * d3;
    const kernel_set& set = selected_kernel_set();
    (method == 1 ? set.uniform : set.search)(n, x, m, columns, y, xi, yi);
}

}  // namespace blend
