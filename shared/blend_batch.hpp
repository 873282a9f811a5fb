#pragma once
// Both methods over a whole table of values, for both kernels. One column
// goes through the group schedule of pair_schedule.hpp; several go a block of
// queries at a time: the block is located, its weights formed once, and then
// every column blended from them. Edge vectors with NaN
// keep find_interval's own probes (batch_search's bisection). Every lane goes
// through exactly the operations of the one-query rule, in the same order,
// each rounded to double on its own, so each result is the double that the
// one-query rule of its method (segment, segment_weight, blend) gives.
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

// Queries located before any of them is blended: enough that the probes
// and loads of different queries overlap, few enough that a block's
// segments, weights and value rows stay in the first-level cache.
constexpr std::int32_t block = 128;

// Columns whose rows are fetched ahead of the blend: past a few, a block's
// rows no longer fit in the lines that a prefetch can usefully hold.
constexpr std::int64_t prefetched_columns = 8;

// What a block of queries keeps for all columns.
struct located {
    std::int32_t left[block];  // k - 1 of each segment k (1..n-1): the 0-based left edge
    double w[block];           // segment weights
};

// Rows a block's segments may spread over and still be left to the
// caches: queries in order (or close together) need no fetching.
constexpr std::int32_t unfetched_spread = 512;

// Asks for the value rows that a block will blend, so that their loads
// overlap the work on the block before it instead of stalling the blend.
inline void prefetch_rows(const located& s, std::int32_t count, std::int64_t columns,
                          std::int64_t n, const double* y)
{
    std::int32_t lowest = s.left[0], highest = s.left[0];
    for (std::int32_t j = 1; j < count; ++j) {
        lowest = s.left[j] < lowest ? s.left[j] : lowest;
        highest = s.left[j] > highest ? s.left[j] : highest;
    }
    if (highest - lowest <= unfetched_spread) return;
    const std::int64_t ahead = columns < prefetched_columns ? columns : prefetched_columns;
    for (std::int64_t c = 0; c < ahead; ++c)
        for (std::int32_t j = 0; j < count; ++j) blend_prefetch(y + c * n + s.left[j]);
}

// w = 1 - (q - x(k)) / (x(k+1) - x(k)) for queries q[0..count-1].
template <class Lanes>
BLEND_ALWAYS_INLINE void weights(const double* x, const double* q, std::int32_t count,
                                 located& s)
{
    using L = Lanes;
    const typename L::vec one = L::broadcast(1.0);
    std::int32_t j = 0;
    for (; count - j >= L::width; j += L::width) {
        typename L::vec xl, xr;
        L::neighbours(x, s.left + j, xl, xr);
        const typename L::vec a = L::sub(L::load(q + j), xl);
        const typename L::vec b = L::sub(xr, xl);
        L::store(s.w + j, L::sub(one, L::div(a, b)));
    }
    for (; j < count; ++j) s.w[j] = segment_weight(x, s.left[j] + 1, read_element(q, j));
}

// yl*w + yr*(1 - w), 1 - w formed from w, for every column and the queries
// of the block, a group of queries at a time across all columns: the rows
// of a group's queries and their results stay together, which keeps the
// memory streams of the columns advancing side by side.
template <class Lanes>
BLEND_ALWAYS_INLINE void blend_block(const located& s, std::int32_t count, std::int64_t columns,
                                     std::int64_t n, std::int64_t m, const double* y, double* yi)
{
    using L = Lanes;
    const typename L::vec one = L::broadcast(1.0);
    std::int32_t j = 0;
    for (; count - j >= L::width; j += L::width) {
        const typename L::vec w = L::load(s.w + j);
        const typename L::vec v = L::sub(one, w);
        for (std::int64_t c = 0; c < columns; ++c) {
            typename L::vec yl, yr;
            L::neighbours(y + c * n, s.left + j, yl, yr);
            L::store(yi + c * m + j, L::add(L::mul(yl, w), L::mul(yr, v)));
        }
    }
    for (; j < count; ++j) {
        for (std::int64_t c = 0; c < columns; ++c) {
            const double* row = y + c * n + s.left[j];
            write_element(yi, c * m + j, blend(read_element(row, 0), read_element(row, 1), s.w[j]));
        }
    }
}

// Every query of a call a block at a time, two blocks in flight: the next
// block is located (locate(i, count, s) fills s.left for queries i..i+count-1),
// and its rows fetched, before the current one is weighted and blended.
// m >= 1.
template <class Lanes, class Locate>
BLEND_ALWAYS_INLINE void blend_blocks(std::int32_t n, const double* x, std::int32_t m,
                                      std::int64_t columns, const double* y, const double* xi,
                                      double* yi, Locate&& locate)
{
    // Rows of a table that stays in the first-level cache need no fetching.
    const bool fetch_ahead = std::int64_t{n} * columns > 4096;
    located blocks[2];
    const auto size = [&](std::int32_t i) { return m - i < block ? m - i : block; };
    const auto prepare = [&](std::int32_t i, located& s) {
        locate(i, size(i), s);
        if (fetch_ahead) prefetch_rows(s, size(i), columns, n, y);
    };
    int cur = 0;
    prepare(0, blocks[cur]);
    // i never passes m, which may be as large as 2^31 - 1.
    for (std::int32_t i = 0;; i += block) {
        const bool last = m - i <= block;
        if (!last) prepare(i + block, blocks[cur ^ 1]);
        weights<Lanes>(x, xi + i, size(i), blocks[cur]);
        blend_block<Lanes>(blocks[cur], size(i), columns, n, m, y, yi + i);
        if (last) break;
        cur ^= 1;
    }
}

}  // namespace batch_detail

// Queries xi(1..m) and every column, each query located once by `locator`
// (as detail::uniform_locator), with the preconditions of blend_searched.
// One column takes the group schedule of blend_scheduled; more go a block
// at a time, each query located and weighted once for all columns.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void blend_table(const Locator& locator, std::int32_t n, const double* x,
                                     std::int32_t m, std::int64_t columns, const double* y,
                                     const double* xi, double* yi)
{
    using L = Lanes;
    if (m <= 0) return;
    if (columns == 1) {
        blend_scheduled<L>(locator, x, m, y, xi, yi);
        return;
    }
    batch_detail::blend_blocks<L>(
        n, x, m, columns, y, xi, yi,
        [&](std::int32_t i, std::int32_t count, batch_detail::located& s) {
            const double* q = xi + i;
            std::int32_t j = 0;
            for (; count - j >= L::width; j += L::width)
                L::store_index(s.left + j, locator.group(L::load(q + j)));
            for (; j < count; ++j) s.left[j] = locator.segment(read_element(q, j)) - 1;
        });
}

// The search method for queries xi(1..m) and every column; writes nothing
// when m <= 0. Preconditions: n >= 2, x has passed edges_monotonic, y holds
// n*columns values and yi room for m*columns, apart from every input.
template <class Lanes>
void blend_searched(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                    const double* y, const double* xi, double* yi)
{
    using search_type = basic_batch_search<Lanes>;
    if (m <= 0) return;
    const search_type search(x, n, m);
    if (search.order() != probe_order::bisection) {
        if (search.rising()) {
            using locator = typename search_type::template group_locator<true>;
            blend_table<Lanes>(locator(search), n, x, m, columns, y, xi, yi);
        } else {
            using locator = typename search_type::template group_locator<false>;
            blend_table<Lanes>(locator(search), n, x, m, columns, y, xi, yi);
        }
        return;
    }
    // The probes of find_interval, a batch of queries side by side.
    constexpr int batch = search_type::width;
    batch_detail::blend_blocks<Lanes>(
        n, x, m, columns, y, xi, yi,
        [&](std::int32_t i, std::int32_t count, batch_detail::located& s) {
            const double* q = xi + i;
            std::int32_t j = 0;
            for (; count - j >= batch; j += batch) search.template locate<batch>(q + j, s.left + j);
            for (; j < count; ++j) s.left[j] = search.locate_one(read_element(q, j));
            for (j = 0; j < count; ++j) s.left[j] = clamp_segment(s.left[j], n) - 1;
        });
}

// The uniform-grid method for queries xi(1..m) and every column, with the
// preconditions of blend_searched.
template <class Lanes>
BLEND_ALWAYS_INLINE void blend_uniform_table(std::int32_t n, const double* x, std::int32_t m,
                                             std::int64_t columns, const double* y,
                                             const double* xi, double* yi)
{
    blend_table<Lanes>(detail::uniform_locator<Lanes>(x, n), n, x, m, columns, y, xi, yi);
}

}  // namespace interp
