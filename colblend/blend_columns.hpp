// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
#include <cstdint>

namespace blend {

// Interpolates every column of the value table y (n rows, d2*d3 columns,
// column by column) at the queries xi(1..m), extending the first and last
// segments beyond the edges, into the result table yi (m rows, the same
// columns). Method 1 locates queries on the uniform grid of x(1) and
// x(2) - x(1); every other code uses the bisection.
//
// The selected kernel set's kernel does the work under the kernel contract
// (shared/kernels/kernel_sets.hpp) with columns = d2*d3, so a column's
// result does not depend on how many columns the table has; nothing is
// written when d2 <= 0 or d3 <= 0. The contract's preconditions are this
// function's, with y holding n*d2*d3 values and yi room for m*d2*d3.
void blend_columns(std::int32_t n, const double* x, std::int32_t m, std::int32_t d2,
                   std::int32_t d3, const double* y, const double* xi, double* yi,
                   std::int32_t method);

}  // namespace blend
