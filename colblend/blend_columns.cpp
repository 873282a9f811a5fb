// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "blend_columns.hpp"

#include "../shared/kernels/kernel_paths.hpp"

namespace blend {

// The selected path's kernel (shared/kernels/methods.hpp) locates and weighs each
// query once and blends every column from that, a group or a block of
// queries at a time, which changes only the order of the work: every value
// is the one-query rule's. The kernel turns away m <= 0 itself; a count of
// columns below 1 is turned away here, since the product of two negative
// counts would not be.
void blend_columns(std::int32_t n, const double* x, std::int32_t m, std::int32_t d2,
                   std::int32_t d3, const double* y, const double* xi, double* yi,
                   std::int32_t method)
{
    if (d2 <= 0 || d3 <= 0) return;
    const std::int64_t columns = std::int64_t{d2} * d3;
    const kernel_path& path = selected_kernel_path();
    (method == 1 ? path.uniform : path.search)(n, x, m, columns, y, xi, yi);
}

}  // namespace blend
