// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The AVX2 path: both methods with four queries per packed operation. This
// file alone is built with -mavx2 (and without fma); the path runs only where
// kernel_path::supported() finds AVX2, a check made in the baseline's code.
// Everything it compiles, its two kernels and every inline routine of the
// stages they use, lands in blend::avx2 (isa_namespace.hpp), so no copy made
// here can stand in for a routine of the baseline's.

#include "../lanes/lanes_avx2.hpp"
#include "kernel_path_of.hpp"

namespace blend {

extern const kernel_path avx2_kernel_path = kernel_path_of<avx2_lanes>("AVX2", cpu_feature::avx2);

}  // namespace blend
