#pragma once
// The search method over a whole query vector, for both kernels: queries go
// a batch at a time through batch_search, and each batch's weights and blends
// are formed two queries per SSE2 operation (the x86-64 baseline). Every lane
// goes through exactly the operations of the one-query rule, in the same
// order, each rounded to double on its own, so each result is the double
// that search_segment, segment_weight and blend give for its query.
//
// Layout: a value table of `columns` columns, column c starting at y + c*n;
// a result table of the same columns, column c starting at yi + c*m. Every
// array need only be 4-byte aligned.

#include "element_access.hpp"
#include "locate.hpp"
#include "locate_batch.hpp"

#include <cstdint>
#include <emmintrin.h>

namespace interp {

namespace batch_detail {

constexpr int batch = batch_search::width;
static_assert(batch % 2 == 0, "batches are blended in query pairs");

// Columns whose rows are fetched ahead of the blend: past a few, a query's
// rows no longer fit in the lines that a prefetch can usefully hold.
constexpr std::int64_t prefetched_columns = 8;

struct segments {
    std::int32_t k[batch];  // segments, 1..n-1
    double w[batch];        // segment weights
};

// Asks for the value rows that a batch will blend, so that their loads
// overlap the location of the next batch instead of stalling the blend.
inline void prefetch_rows(const std::int32_t* k, std::int64_t columns, std::int64_t n,
                          const double* y)
{
    const std::int64_t ahead = columns < prefetched_columns ? columns : prefetched_columns;
    for (int j = 0; j < batch; ++j)
        for (std::int64_t c = 0; c < ahead; ++c) __builtin_prefetch(y + c * n + k[j] - 1);
}

// base[offset + k] of queries j and j + 1, in lanes 0 and 1.
inline __m128d load_pair(const double* base, const std::int32_t* k, int j, std::int64_t offset)
{
    return _mm_set_pd(read_element(base, offset + k[j + 1]), read_element(base, offset + k[j]));
}

// w = 1 - (q - x(k)) / (x(k+1) - x(k)) for every query of the batch.
inline void weights(const double* x, const double* q, segments& s)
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

// yl*w + yr*(1 - w), 1 - w formed from w, for every query and column.
inline void blend_rows(const segments& s, std::int64_t columns, std::int64_t n, std::int64_t m,
                       const double* y, double* yi)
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

// One query alone, for the ends of a query vector.
inline void blend_one(std::int32_t k, double q, const double* x, std::int64_t columns,
                      std::int64_t n, std::int64_t m, const double* y, double* yi)
{
    const double w = segment_weight(x, k, q);
    const double* left = y + (k - 1);
    for (std::int64_t c = 0; c < columns; ++c)
        write_element(yi, c * m, blend(read_element(left, c * n), read_element(left, c * n + 1), w));
}

}  // namespace batch_detail

// The search method for queries xi(1..m) and every column; writes nothing
// when m <= 0. Preconditions: n >= 2, x has passed edges_monotonic, y holds
// n*columns values and yi room for m*columns, apart from every input.
inline void blend_searched(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                           const double* y, const double* xi, double* yi)
{
    using namespace batch_detail;
    if (m <= 0) return;
    const batch_search search(x, n, m);
    // Rows of a table that stays in the first-level cache need no fetching.
    const bool fetch_ahead = std::int64_t{n} * columns > 4096;
    // Two batches in flight: the next one is located, and its rows fetched,
    // before the current one is blended.
    segments segs[2];
    const auto locate = [&](std::int32_t i, segments& s) {
        search.locate<batch>(xi + i, s.k);
        for (int j = 0; j < batch; ++j) s.k[j] = clamp_segment(s.k[j], n);
        if (fetch_ahead) prefetch_rows(s.k, columns, n, y);
    };
    std::int32_t i = 0;
    int cur = 0;
    if (m >= batch) locate(0, segs[cur]);
    for (; m - i >= batch; i += batch) {
        if (m - i >= 2 * batch) locate(i + batch, segs[cur ^ 1]);
        weights(x, xi + i, segs[cur]);
        blend_rows(segs[cur], columns, n, m, y, yi + i);
        cur ^= 1;
    }
    for (; i < m; ++i) {
        const double q = read_element(xi, i);
        blend_one(clamp_segment(search.locate_one(q), n), q, x, columns, n, m, y, yi + i);
    }
}

}  // namespace interp
