#pragma once
// Both methods over a whole table of values, for both kernels. One column
// goes through the group schedule of pair_schedule.hpp; several go a block of
// queries at a time: the block is located, its weights formed once, and then
// every column blended from them, from the caller's columns or, for a table
// beyond the first-level cache and queries that spread wide, from the
// module's pair table, which holds each segment's values of every column
// side by side. Edge vectors with NaN
// keep find_interval's own probes (batch_search's bisection). Every lane goes
// through exactly the operations of the one-query rule, in the same order,
// each rounded to double on its own, so each result is the double that the
// one-query rule of its method (segment, segment_weight, blend) gives.
//
// Layout: a value table of `columns` columns, column c starting at y + c*n;
// a result table of the same columns, column c starting at yi + c*m. Every
// array need only be 4-byte aligned.

#include "bracket_table.hpp"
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
    std::int32_t row[block];   // where a pair table holds that segment's values
    double w[block];           // segment weights
};

// Rows a block's segments may spread over and still be left to the
// caches: queries in order (or close together) need no fetching.
constexpr std::int32_t unfetched_spread = 512;

// Whether the segments of a block's first `count` queries spread wider.
inline bool spreads_wide(const located& s, std::int32_t count)
{
    std::int32_t lowest = s.left[0], highest = s.left[0];
    for (std::int32_t j = 1; j < count; ++j) {
        lowest = s.left[j] < lowest ? s.left[j] : lowest;
        highest = s.left[j] > highest ? s.left[j] : highest;
    }
    return highest - lowest > unfetched_spread;
}

// Where the two values that segment k blends from lie in column c, for the
// two arrangements a call blends from. Each gives, for a located block,
// the indices that its neighbours loads take (at(c) + index[j] and the
// element after it), and fetches a block's values ahead of the blend.
//
// The caller's table: column c at y + c*n, indexed by the left edge.
struct column_values {
    const double* y;
    std::int64_t n;

    const double* at(std::int64_t c) const { return y + c * n; }
    void index(located&, std::int32_t) const {}
    static const std::int32_t* indices(const located& s) { return s.left; }
    void prefetch(const located& s, std::int32_t count, std::int64_t columns) const
    {
        const std::int64_t ahead = columns < prefetched_columns ? columns : prefetched_columns;
        for (std::int64_t c = 0; c < ahead; ++c)
            for (std::int32_t j = 0; j < count; ++j) blend_prefetch(at(c) + s.left[j]);
    }
};

// The module's pair table, filled for the call: for every left edge k and
// column c, y(k, c) and y(k + 1, c) side by side at pairs + 2*c +
// k*2*columns. The values a query blends from, in every column, then lie
// in a few cache lines instead of one line per column.
struct paired_values {
    const double* pairs;
    std::int32_t row_step;  // 2 * columns

    const double* at(std::int64_t c) const { return pairs + 2 * c; }
    void index(located& s, std::int32_t count) const
    {
        for (std::int32_t j = 0; j < count; ++j) s.row[j] = s.left[j] * row_step;
    }
    static const std::int32_t* indices(const located& s) { return s.row; }
    void prefetch(const located& s, std::int32_t count, std::int64_t) const
    {
        const std::int32_t bytes = 8 * row_step;
        const std::int32_t ahead = bytes < 64 * prefetched_columns ? bytes : 64 * prefetched_columns;
        for (std::int32_t j = 0; j < count; ++j) {
            const char* first = reinterpret_cast<const char*>(pairs + s.row[j]);
            for (std::int32_t b = 0; b < ahead; b += 64) blend_prefetch(first + b);
        }
    }
};

// Tables at most this large stay in the first-level cache, and need
// neither fetching nor rearranging.
constexpr std::int64_t cached_values = 4096;

// A pair table pays once there are enough queries per value, as each pair
// is written once per call, and only for queries that spread wide: queries
// in order find their rows in the caches anyway. It must fit the module's.
inline bool worth_pairing(std::int32_t n, std::int32_t m, std::int64_t columns)
{
    const std::int64_t values = std::int64_t{n} * columns;
    return values > cached_values && 4 * std::int64_t{m} >= values &&
           2 * (std::int64_t{n} - 1) * columns <= pair_table::capacity;
}

// Copies only, so every value keeps its bits.
inline paired_values fill_pairs(std::int32_t n, std::int64_t columns, const double* y,
                                double* pairs)
{
    for (std::int64_t c = 0; c < columns; ++c) {
        const double* column = y + c * n;
        double* out = pairs + 2 * c;
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            out[2 * columns * k] = read_element(column, k);
            out[2 * columns * k + 1] = read_element(column, k + 1);
        }
    }
    return {pairs, static_cast<std::int32_t>(2 * columns)};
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
template <class Lanes, class Values>
BLEND_ALWAYS_INLINE void blend_block(const located& s, std::int32_t count, std::int64_t columns,
                                     const Values& values, std::int64_t m, double* yi)
{
    using L = Lanes;
    const typename L::vec one = L::broadcast(1.0);
    const std::int32_t* const index = Values::indices(s);
    std::int32_t j = 0;
    for (; count - j >= L::width; j += L::width) {
        const typename L::vec w = L::load(s.w + j);
        const typename L::vec v = L::sub(one, w);
        for (std::int64_t c = 0; c < columns; ++c) {
            typename L::vec yl, yr;
            L::neighbours(values.at(c), index + j, yl, yr);
            L::store(yi + c * m + j, L::add(L::mul(yl, w), L::mul(yr, v)));
        }
    }
    for (; j < count; ++j) {
        for (std::int64_t c = 0; c < columns; ++c) {
            const double* pair = values.at(c) + index[j];
            write_element(yi, c * m + j, blend(read_element(pair, 0), read_element(pair, 1), s.w[j]));
        }
    }
}

// The blocks of a call from the first on, two blocks in flight: the next
// block is located (locate(i, count, s) fills s.left for queries
// i..i+count-1), and its rows fetched, before the current one is weighted
// and blended. The first block has been located already.
template <class Lanes, class Values, class Locate>
BLEND_ALWAYS_INLINE void blend_located(std::int32_t m, std::int64_t columns, bool fetch_ahead,
                                       const Values& values, const double* x, const double* xi,
                                       double* yi, located (&blocks)[2], Locate& locate)
{
    const auto size = [&](std::int32_t i) { return m - i < block ? m - i : block; };
    const auto ready = [&](std::int32_t i, located& s) {
        values.index(s, size(i));
        if (fetch_ahead && spreads_wide(s, size(i))) values.prefetch(s, size(i), columns);
    };
    const auto prepare = [&](std::int32_t i, located& s) {
        locate(i, size(i), s);
        ready(i, s);
    };
    int cur = 0;
    ready(0, blocks[cur]);
    // i never passes m, which may be as large as 2^31 - 1.
    for (std::int32_t i = 0;; i += block) {
        const bool last = m - i <= block;
        if (!last) prepare(i + block, blocks[cur ^ 1]);
        weights<Lanes>(x, xi + i, size(i), blocks[cur]);
        blend_block<Lanes>(blocks[cur], size(i), columns, values, m, yi + i);
        if (last) break;
        cur ^= 1;
    }
}

// Every query of a call a block at a time. The call blends from a pair
// table when it pays, which the spread of its first block tells, and the
// module's table is free; otherwise from the caller's columns. m >= 1.
template <class Lanes, class Locate>
BLEND_ALWAYS_INLINE void blend_blocks(std::int32_t n, const double* x, std::int32_t m,
                                      std::int64_t columns, const double* y, const double* xi,
                                      double* yi, Locate&& locate)
{
    // Rows of a table that stays in the first-level cache need no fetching.
    const bool fetch_ahead = std::int64_t{n} * columns > cached_values;
    located blocks[2];
    const std::int32_t first = m < block ? m : block;
    locate(0, first, blocks[0]);
    if (worth_pairing(n, m, columns) && spreads_wide(blocks[0], first)) {
        if (pair_table* table = lease_pair_table()) {
            const paired_values values = fill_pairs(n, columns, y, table->values);
            blend_located<Lanes>(m, columns, fetch_ahead, values, x, xi, yi, blocks, locate);
            return_pair_table();
            return;
        }
    }
    const column_values values{y, std::int64_t{n}};
    blend_located<Lanes>(m, columns, fetch_ahead, values, x, xi, yi, blocks, locate);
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
