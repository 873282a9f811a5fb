#include "blend_columns.hpp"

#include "../shared/blend_batch.hpp"
#include "../shared/element_access.hpp"
#include "../shared/locate.hpp"

#include <emmintrin.h>

namespace interp {

namespace {

// The uniform-grid method a batch at a time: the quotients, weights and
// blends of two queries per packed operation, each lane with the operations
// of the one-query rule in their order. The packed form of uniform_segment
// is the same subtraction and division, then max against 0 (NaN goes to 0)
// and min against n - 2, in that order, before the truncation.
void uniform_columns(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                     const double* y, const double* xi, double* yi)
{
    using namespace batch_detail;
    const uniform_grid grid(x, n);
    const __m128d x1 = _mm_set1_pd(grid.x1);
    const __m128d h = _mm_set1_pd(grid.h);
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(grid.last_minus_one);
    segments s;
    std::int32_t i = 0;
    for (; m - i >= batch; i += batch) {
        for (int j = 0; j < batch; j += 2) {
            const __m128d t = _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(xi + i + j), x1), h);
            const __m128d limited = _mm_min_pd(_mm_max_pd(t, zero), top);
            const __m128i p = _mm_cvttpd_epi32(limited);
            s.k[j] = _mm_cvtsi128_si32(p) + 1;
            s.k[j + 1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(p, 1)) + 1;
        }
        weights(x, xi + i, s);
        blend_rows(s, columns, n, m, y, yi + i);
    }
    for (; i < m; ++i) {
        const double q = read_element(xi, i);
        blend_one(grid.segment(q), q, x, columns, n, m, y, yi + i);
    }
}

}  // namespace

// Queries are handled a batch at a time (located, weighted, then blended two
// queries per packed operation), which changes only the order of the work:
// every value is the one-query rule's, and the writes of a column still go
// query by query.
void blend_columns(std::int32_t n, const double* x, std::int32_t m, std::int32_t d2,
                   std::int32_t d3, const double* y, const double* xi, double* yi,
                   std::int32_t method)
{
    if (m <= 0 || d2 <= 0 || d3 <= 0) return;
    const std::int64_t columns = std::int64_t{d2} * d3;
    if (method == 1) {
        uniform_columns(n, x, m, columns, y, xi, yi);
    } else {
        blend_searched(n, x, m, columns, y, xi, yi);
    }
}

}  // namespace interp
