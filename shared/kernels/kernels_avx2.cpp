// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The AVX2 kernel set: both methods, four queries per packed operation. This
// unit alone is built with -mavx2 (never fma) and runs only where
// kernel_set::supported(), in the baseline's code, finds AVX2. Everything it
// compiles lands in blend::avx2 (isa_namespace.hpp), so no copy made here can
// stand in for a routine of the baseline's.

#include "../lanes/lanes_avx2.hpp"
#include "search_method.hpp"
#include "uniform_method.hpp"

namespace blend {
inline namespace BLEND_ISA {

static_assert(avx2_lanes::width == 4, "the dispatch table (kernel_sets.cpp) says 4 lanes");
template void uniform_method<avx2_lanes>(std::int32_t, const double*, std::int32_t, std::int64_t,
                                         const double*, const double*, double*);
template void search_method<avx2_lanes>(std::int32_t, const double*, std::int32_t, std::int64_t,
                                        const double*, const double*, double*);

}  // namespace BLEND_ISA
}  // namespace blend
