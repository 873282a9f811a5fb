// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The SSE2 path: both methods with two queries per packed operation. Built
// for the x86-64 baseline, which always has SSE2; empty where the baseline is
// another (lanes.hpp), so that every build recipe may list every path's file.

#include "../lanes/lanes.hpp"

#if defined(BLEND_PACKED_SSE2)
#include "kernel_path_of.hpp"

namespace blend {

extern const kernel_path sse2_kernel_path = kernel_path_of<sse2_lanes>("SSE2", cpu_feature::none);

}  // namespace blend
#endif
