#pragma once
// The search method over a whole query vector, for both kernels: queries go
// a batch at a time through batch_search, and each batch's weights and blends
// are formed a group of queries per operation of a lane type. Every lane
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
#include "pair_schedule.hpp"
#include "portability.hpp"

#include <cstdint>

namespace interp {

namespace batch_detail {

constexpr int batch = batch_search::width;

// Columns whose rows are fetched ahead of the blend: past a few, a query's
// rows no longer fit in the lines that a prefetch can usefully hold.
constexpr std::int64_t prefetched_columns = 8;

struct segments {
    std::int32_t left[batch];  // k - 1 of each segment k (1..n-1): the 0-based left edge
    double w[batch];           // segment weights
};

// Asks for the value rows that a batch will blend, so that their loads
// overlap the location of the next batch instead of stalling the blend.
inline void prefetch_rows(const segments& s, std::int64_t columns, std::int64_t n,
                          const double* y)
{
    const std::int64_t ahead = columns < prefetched_columns ? columns : prefetched_columns;
    for (int j = 0; j < batch; ++j)
        for (std::int64_t c = 0; c < ahead; ++c) blend_prefetch(y + c * n + s.left[j]);
}

// w = 1 - (q - x(k)) / (x(k+1) - x(k)) for every query of the batch.
template <class Lanes>
BLEND_ALWAYS_INLINE void weights(const double* x, const double* q, segments& s)
{
    using L = Lanes;
    static_assert(batch % L::width == 0, "a batch is a whole number of groups");
    const typename L::vec one = L::broadcast(1.0);
    for (int j = 0; j < batch; j += L::width) {
        typename L::vec xl, xr;
        L::neighbours(x, L::load_index(s.left + j), xl, xr);
        const typename L::vec a = L::sub(L::load(q + j), xl);
        const typename L::vec b = L::sub(xr, xl);
        L::store(s.w + j, L::sub(one, L::div(a, b)));
    }
}

// yl*w + yr*(1 - w), 1 - w formed from w, for every query and column.
template <class Lanes>
BLEND_ALWAYS_INLINE void blend_rows(const segments& s, std::int64_t columns, std::int64_t n,
                                    std::int64_t m, const double* y, double* yi)
{
    using L = Lanes;
    const typename L::vec one = L::broadcast(1.0);
    for (int j = 0; j < batch; j += L::width) {
        const typename L::vec w = L::load(s.w + j);
        const typename L::vec v = L::sub(one, w);
        const typename L::index left = L::load_index(s.left + j);
        for (std::int64_t c = 0; c < columns; ++c) {
            typename L::vec yl, yr;
            L::neighbours(y + c * n, left, yl, yr);
            L::store(yi + c * m + j, L::add(L::mul(yl, w), L::mul(yr, v)));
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

// The uniform-grid method for queries xi(1..m) and every column, with the
// preconditions of blend_searched. One column takes the group schedule of
// blend_uniform; more go a batch at a time, each query located (with the
// group arithmetic of blend_uniform) and weighted once for all columns.
template <class Lanes>
void blend_uniform_table(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi)
{
    using namespace batch_detail;
    using L = Lanes;
    if (m <= 0) return;
    if (columns == 1) {
        blend_uniform<L>(n, x, m, y, xi, yi);
        return;
    }
    const uniform_grid grid(x, n);
    const detail::grid_lanes<L> lanes(grid);
    segments s;
    std::int32_t i = 0;
    for (; m - i >= batch; i += batch) {
        for (int j = 0; j < batch; j += L::width)
            L::store_index(s.left + j, detail::locate_group(lanes, L::load(xi + i + j)));
        weights<L>(x, xi + i, s);
        blend_rows<L>(s, columns, n, m, y, yi + i);
    }
    for (; i < m; ++i) {
        const double q = read_element(xi, i);
        blend_one(grid.segment(q), q, x, columns, n, m, y, yi + i);
    }
}

// The search method for queries xi(1..m) and every column; writes nothing
// when m <= 0. Preconditions: n >= 2, x has passed edges_monotonic, y holds
// n*columns values and yi room for m*columns, apart from every input.
template <class Lanes>
void blend_searched(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                    const double* y, const double* xi, double* yi)
{
    using namespace batch_detail;
    if (m <= 0) return;
    const basic_batch_search<Lanes> search(x, n, m);
    // Rows of a table that stays in the first-level cache need no fetching.
    const bool fetch_ahead = std::int64_t{n} * columns > 4096;
    // Two batches in flight: the next one is located, and its rows fetched,
    // before the current one is blended.
    segments segs[2];
    const auto locate = [&](std::int32_t i, segments& s) {
        std::int32_t pos[batch];
        search.template locate<batch>(xi + i, pos);
        for (int j = 0; j < batch; ++j) s.left[j] = clamp_segment(pos[j], n) - 1;
        if (fetch_ahead) prefetch_rows(s, columns, n, y);
    };
    std::int32_t i = 0;
    int cur = 0;
    if (m >= batch) locate(0, segs[cur]);
    for (; m - i >= batch; i += batch) {
        if (m - i >= 2 * batch) locate(i + batch, segs[cur ^ 1]);
        weights<Lanes>(x, xi + i, segs[cur]);
        blend_rows<Lanes>(segs[cur], columns, n, m, y, yi + i);
        cur ^= 1;
    }
    for (; i < m; ++i) {
        const double q = read_element(xi, i);
        blend_one(clamp_segment(search.locate_one(q), n), q, x, columns, n, m, y, yi + i);
    }
}

}  // namespace interp
