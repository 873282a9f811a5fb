// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The NEON path: both methods with two queries per packed operation. Built
// for the arm64 baseline, which always has Advanced SIMD; empty where the
// baseline is another (lanes.hpp), so that every build recipe may list every
// path's file.

#include "../lanes/lanes.hpp"

#if defined(BLEND_PACKED_NEON)
#include "kernel_path_of.hpp"

namespace blend {

extern const kernel_path neon_kernel_path = kernel_path_of<neon_lanes>("NEON", cpu_feature::none);

}  // namespace blend
#endif
