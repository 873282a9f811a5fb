// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "floor.hpp"

#include "floor_loop.hpp"
#include "shared/lanes/lanes_sse2.hpp"
#include "shared/lanes/portability.hpp"

namespace blendbench {

void floor_sse2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    floor_loop<blend::sse2_lanes>(n, x, m, y, xi, yi);
}

#ifndef BLEND_HAVE_AVX2_TU
// Stands in when the AVX2 unit is not built, so the function declared in floor.hpp still links;
// widest_floor then never returns it.
void floor_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    floor_sse2(n, x, m, y, xi, yi);
}
#endif

// Writes name unconditionally, so it must not be null; the text is a literal and needs no freeing.
floor_fn widest_floor(const char** name)
{
#ifdef BLEND_HAVE_AVX2_TU
    // Having the AVX2 code in the build does not mean this processor can execute it.
    if (blend::blend_cpu_has_avx2()) {
        *name = "avx2";
        return floor_avx2;
    }
#endif
    *name = "sse2";
    return floor_sse2;
}

}  // namespace blendbench
