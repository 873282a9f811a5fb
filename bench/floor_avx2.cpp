// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Built with -mavx2 and without fma: only called when the processor has AVX2.
#include "floor.hpp"

#include <immintrin.h>

namespace blendbench {

void floor_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                const double* xi, double* yi)
{
    const __m256d x1 = _mm256_set1_pd(x[0]);
    const __m256d h = _mm256_set1_pd(x[1] - x[0]);
    const __m256d one = _mm256_set1_pd(1.0);
    const std::int32_t wrap = n - 5;
    std::int32_t j = 0;
    std::int32_t i = 0;
    for (; i + 4 <= m; i += 4) {
        const __m256d q = _mm256_loadu_pd(xi + i);
        const __m256d t = _mm256_div_pd(_mm256_sub_pd(q, x1), h);
        const __m256d xl = _mm256_loadu_pd(x + j);
        const __m256d xr = _mm256_loadu_pd(x + j + 1);
        const __m256d yl = _mm256_loadu_pd(y + j);
        const __m256d yr = _mm256_loadu_pd(y + j + 1);
        const __m256d w =
            _mm256_sub_pd(one, _mm256_div_pd(_mm256_sub_pd(q, xl), _mm256_sub_pd(xr, xl)));
        const __m256d v = _mm256_sub_pd(one, w);
        const __m256d r = _mm256_add_pd(_mm256_mul_pd(yl, w), _mm256_mul_pd(yr, v));
        _mm256_storeu_pd(yi + i, _mm256_add_pd(r, t));
        j += 4;
        j = j < wrap ? j : 0;
    }
    for (; i < m; ++i) yi[i] = (xi[i] - x[0]) / (x[1] - x[0]);
}

}  // namespace blendbench
