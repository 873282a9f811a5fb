// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The AVX-512 path: both methods with eight queries per packed operation,
// from AVX-512F alone. This file alone is built with -mavx512f (and without
// fma); the path runs only where kernel_path::supported() finds AVX-512 and
// the system's support for its registers (blend_cpu_has_avx512), a check
// made in the baseline's code. Everything it compiles lands in blend::avx512 (isa_namespace.hpp).

#include "../lanes/lanes_avx512.hpp"
#include "kernel_path_of.hpp"

namespace blend {

extern const kernel_path avx512_kernel_path =
    kernel_path_of<avx512_lanes>("AVX512", cpu_feature::avx512);

}  // namespace blend
