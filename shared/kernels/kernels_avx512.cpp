// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The AVX-512 kernel set: both methods, eight queries per packed operation,
// from AVX-512F alone. This unit alone is built with -mavx512f (never fma)
// and runs only where kernel_set::supported(), in the baseline's code, finds
// AVX-512 and the system's support for its registers. Everything it compiles
// lands in blend::avx512 (isa_namespace.hpp).

#include "../lanes/lanes_avx512.hpp"
#include "search_method.hpp"
#include "uniform_method.hpp"

namespace blend {
inline namespace BLEND_ISA {

static_assert(avx512_lanes::width == 8, "the dispatch table (kernel_sets.cpp) says 8 lanes");
template void uniform_method<avx512_lanes>(std::int32_t, const double*, std::int32_t,
                                           std::int64_t, const double*, const double*, double*);
template void search_method<avx512_lanes>(std::int32_t, const double*, std::int32_t,
                                          std::int64_t, const double*, const double*, double*);

}  // namespace BLEND_ISA
}  // namespace blend
