#include "blend_columns.hpp"

#include "../shared/locate.hpp"
#include "../shared/locate_batch.hpp"

#include <emmintrin.h>

namespace interp {

namespace {

// Queries are handled a batch at a time: the batch is located (by the batched
// bisection or by the uniform-grid quotient), then its weights are formed and
// its columns blended two queries per packed operation. Every lane goes
// through exactly the operations of the one-query rule, in the same order,
// each rounded to double on its own, so a packed result is the scalar one.
// The writes still go query by query within each column pair.
constexpr int batch = batch_search::width;
static_assert(batch % 2 == 0, "batches are blended in query pairs");

// Columns whose rows are fetched ahead of the blend: beyond a few, a query's
// rows no longer fit in the cache lines that a prefetch can usefully hold.
constexpr std::int64_t prefetched_columns = 8;

struct batch_segments {
    std::int32_t k[batch];  // segments, 1..n-1
    double w[batch];        // segment weights
};

// Asks for the value rows that a batch will blend, so their loads overlap the
// location of the next batch instead of stalling the blend.
inline void prefetch_rows(const std::int32_t* k, std::int64_t columns, std::int64_t n,
                          const double* y)
{
    const std::int64_t ahead = columns < prefetched_columns ? columns : prefetched_columns;
    for (int j = 0; j < batch; ++j)
        for (std::int64_t c = 0; c < ahead; ++c) __builtin_prefetch(y + c * n + k[j] - 1);
}

inline __m128d load_pair(const double* base, const std::int32_t* k, int j, std::int64_t offset)
{
    return _mm_set_pd(base[offset + k[j + 1]], base[offset + k[j]]);
}

// w = 1 - (q - x(k)) / (x(k+1) - x(k)) for every query of the batch.
inline void batch_weights(const double* x, const double* q, batch_segments& s)
{
    const __m128d one = _mm_set1_pd(1.0);
    for (int j = 0; j < batch; j += 2) {
        const __m128d qp = _mm_loadu_pd(q + j);
        const __m128d xl = load_pair(x, s.k, j, -1);
        const __m128d xr = load_pair(x, s.k, j, 0);
        const __m128d a = _mm_sub_pd(qp, xl);
        const __m128d b = _mm_sub_pd(xr, xl);
        const __m128d t = _mm_div_pd(a, b);
        _mm_storeu_pd(s.w + j, _mm_sub_pd(one, t));
    }
}

// yl*w + yr*(1 - w) for every query of the batch and every column; column c
// of y starts at c*n, of yi at c*m.
inline void blend_batch(const batch_segments& s, std::int64_t columns, std::int64_t n,
                        std::int64_t m, const double* y, double* yi)
{
    const __m128d one = _mm_set1_pd(1.0);
    for (int j = 0; j < batch; j += 2) {
        const __m128d w = _mm_loadu_pd(s.w + j);
        const __m128d v = _mm_sub_pd(one, w);
        for (std::int64_t c = 0; c < columns; ++c) {
            const __m128d yl = load_pair(y, s.k, j, c * n - 1);
            const __m128d yr = load_pair(y, s.k, j, c * n);
            const __m128d left = _mm_mul_pd(yl, w);
            const __m128d right = _mm_mul_pd(yr, v);
            _mm_storeu_pd(yi + c * m + j, _mm_add_pd(left, right));
        }
    }
}

// One query alone, for the ends of the query vector.
inline void blend_one(std::int32_t k, double q, const double* x, std::int64_t columns,
                      std::int64_t n, std::int64_t m, const double* y, double* yi)
{
    const double w = segment_weight(x, k, q);
    const double* left = y + (k - 1);
    for (std::int64_t c = 0; c < columns; ++c) yi[c * m] = blend(left[c * n], left[c * n + 1], w);
}

void search_columns(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                    const double* y, const double* xi, double* yi)
{
    const batch_search search(x, n, m);
    // Two batches in flight: the next one is located (and its rows fetched)
    // before the current one is blended.
    batch_segments segs[2];
    const auto locate = [&](std::int32_t i, batch_segments& s) {
        search.locate<batch>(xi + i, s.k);
        for (int j = 0; j < batch; ++j) s.k[j] = clamp_segment(s.k[j], n);
        prefetch_rows(s.k, columns, n, y);
    };
    std::int32_t i = 0;
    int cur = 0;
    if (m >= batch) locate(0, segs[cur]);
    for (; m - i >= batch; i += batch) {
        if (m - i >= 2 * batch) locate(i + batch, segs[cur ^ 1]);
        batch_weights(x, xi + i, segs[cur]);
        blend_batch(segs[cur], columns, n, m, y, yi + i);
        cur ^= 1;
    }
    for (; i < m; ++i) {
        const double q = xi[i];
        blend_one(clamp_segment(search.locate_one(q), n), q, x, columns, n, m, y, yi + i);
    }
}

void uniform_columns(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                     const double* y, const double* xi, double* yi)
{
    const uniform_grid grid(x, n);
    // The packed form of uniform_segment: the same subtraction and division,
    // then max against 0 (NaN goes to 0) and min against n - 2, in that
    // order, before the truncation.
    const __m128d x1 = _mm_set1_pd(grid.x1);
    const __m128d h = _mm_set1_pd(grid.h);
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(grid.last_minus_one);
    batch_segments s;
    std::int32_t i = 0;
    for (; m - i >= batch; i += batch) {
        for (int j = 0; j < batch; j += 2) {
            const __m128d t = _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(xi + i + j), x1), h);
            const __m128d limited = _mm_min_pd(_mm_max_pd(t, zero), top);
            const __m128i p = _mm_cvttpd_epi32(limited);
            s.k[j] = _mm_cvtsi128_si32(p) + 1;
            s.k[j + 1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(p, 1)) + 1;
        }
        batch_weights(x, xi + i, s);
        blend_batch(s, columns, n, m, y, yi + i);
    }
    for (; i < m; ++i) {
        const double q = xi[i];
        blend_one(grid.segment(q), q, x, columns, n, m, y, yi + i);
    }
}

}  // namespace

void blend_columns(std::int32_t n, const double* x, std::int32_t m, std::int32_t d2,
                   std::int32_t d3, const double* y, const double* xi, double* yi,
                   std::int32_t method)
{
    if (m <= 0 || d2 <= 0 || d3 <= 0) return;
    const std::int64_t columns = std::int64_t{d2} * d3;
    if (method == 1) {
        uniform_columns(n, x, m, columns, y, xi, yi);
    } else {
        search_columns(n, x, m, columns, y, xi, yi);
    }
}

}  // namespace interp
