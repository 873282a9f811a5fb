// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The lanes run over avx2_lanes. This file alone of the lanes test is built
// with -mavx2 (and without fma), and is called only where the processor has
// AVX2; it computes and does not check, so that it shares no inline code with
// the baseline's translation units.

#include "shared/lanes/lanes_avx2.hpp"
#include "lanes_cases.hpp"

namespace blend::test {

void run_avx2_lanes(lane_results& r) { run_lanes<blend::avx2_lanes>(r); }

}  // namespace blend::test
