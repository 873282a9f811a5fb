// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The floor that the kernels are measured against: per query the loads, the
// two divisions and the store of the uniform-grid method, at the widest vector
// width the processor has, with no location at all. Query i takes the segment
// at a running position instead of locating itself, so the loads are
// contiguous and nothing depends on the quotient but the stored value.

#include <cstdint>

namespace blendbench {

// Writes yi(1..m); x and y hold n >= 6 values.
using floor_fn = void (*)(std::int32_t n, const double* x, std::int32_t m, const double* y,
                          const double* xi, double* yi);

void floor_sse2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi);
void floor_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi);

// The widest form this processor runs, and its name ("avx2" or "sse2").
floor_fn widest_floor(const char** name);

}  // namespace blendbench
