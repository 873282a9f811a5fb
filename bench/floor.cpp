// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "floor.hpp"

#include "shared/lanes/portability.hpp"

#include <emmintrin.h>

namespace blendbench {

void floor_sse2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    const __m128d x1 = _mm_set1_pd(x[0]);
    const __m128d h = _mm_set1_pd(x[1] - x[0]);
    const __m128d one = _mm_set1_pd(1.0);
    const std::int32_t wrap = n - 3;
    std::int32_t j = 0;
    std::int32_t i = 0;
    for (; i + 2 <= m; i += 2) {
        const __m128d q = _mm_loadu_pd(xi + i);
        const __m128d t = _mm_div_pd(_mm_sub_pd(q, x1), h);
        const __m128d xl = _mm_loadu_pd(x + j);
        const __m128d xr = _mm_loadu_pd(x + j + 1);
        const __m128d yl = _mm_loadu_pd(y + j);
        const __m128d yr = _mm_loadu_pd(y + j + 1);
        const __m128d w = _mm_sub_pd(one, _mm_div_pd(_mm_sub_pd(q, xl), _mm_sub_pd(xr, xl)));
        const __m128d v = _mm_sub_pd(one, w);
        const __m128d r = _mm_add_pd(_mm_mul_pd(yl, w), _mm_mul_pd(yr, v));
        _mm_storeu_pd(yi + i, _mm_add_pd(r, t));
        j += 2;
        j = j < wrap ? j : 0;
    }
    for (; i < m; ++i) yi[i] = (xi[i] - x[0]) / (x[1] - x[0]);
}

#ifndef BLEND_HAVE_AVX2_TU
void floor_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    floor_sse2(n, x, m, y, xi, yi);
}
#endif

floor_fn widest_floor(const char** name)
{
#ifdef BLEND_HAVE_AVX2_TU
    if (interp::blend_cpu_has_avx2()) {
        *name = "avx2";
        return floor_avx2;
    }
#endif
    *name = "sse2";
    return floor_sse2;
}

}  // namespace blendbench
