// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "blend_vector.hpp"

#include "../shared/kernels/kernel_sets.hpp"

namespace blend {

void blend_vector(std::int32_t n, const double* x, std::int32_t m, const double* y,
                  const double* xi, double* yi, std::int32_t method)
{
    const kernel_set& set = selected_kernel_set();
    (method == 1 ? set.uniform : set.search)(n, x, m, 1, y, xi, yi);
}

}  // namespace blend
