// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
#include <cstdint>

namespace blend {

// Interpolates the value vector y, given at the edges x(1..n), at the queries
// xi(1..m) into yi(1..m), extending the first and last segments beyond the
// edges. Method 1 locates each query on the uniform grid of x(1) and
// x(2) - x(1); every other code uses the bisection.
//
// The selected kernel set's kernel does the work, for a table of one column,
// under the kernel contract (shared/kernels/kernel_sets.hpp), whose
// preconditions are this function's, with y holding n values and xi and yi
// m values each.
void blend_vector(std::int32_t n, const double* x, std::int32_t m, const double* y,
                  const double* xi, double* yi, std::int32_t method);

}  // namespace blend
