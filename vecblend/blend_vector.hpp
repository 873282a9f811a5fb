// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
#include <cstdint>

namespace interp {

// Interpolates the value vector y, given at the edges x(1..n), at the queries
// xi(1..m) into yi(1..m), extending the first and last segments beyond the
// edges. Method 1 locates each query on the uniform grid of x(1) and
// x(2) - x(1); every other code uses the bisection.
//
// Every yi(j) is the double that the one-query rule of its method gives for
// xi(j) (any NaN where that rule gives a NaN), whatever the placement of xi
// and yi in memory: the uniform-grid method reads queries two or more at a
// time once xi is aligned, but each lane repeats the one-query operations in
// their order and rounding. Nothing is written when m <= 0, and nothing
// outside yi(1..m).
//
// Preconditions: n >= 2, x has passed edges_monotonic, y holds at least n
// values, xi and yi hold m values each and yi overlaps no input.
void blend_vector(std::int32_t n, const double* x, std::int32_t m, const double* y,
                  const double* xi, double* yi, std::int32_t method);

}  // namespace interp
