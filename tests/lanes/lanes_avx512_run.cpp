// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The lanes run over avx512_lanes, as lanes_avx2_run.cpp does over
// avx2_lanes: built with the AVX-512 path's flags alone, called only where
// the processor and the system support AVX-512F.

#include "shared/lanes/lanes_avx512.hpp"
#include "lanes_cases.hpp"

namespace blend::test {

void run_avx512_lanes(lane_results& r) { run_lanes<blend::avx512_lanes>(r); }

}  // namespace blend::test
