// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The block schedule: every column of a value table, a block of
// tuning::block queries at a time. A block is located, its weights formed
// once, and every column blended from them a group of queries at a time,
// from the caller's columns or, for a table beyond the first-level cache and
// queries that spread wide, from the module's pair table
// (borrowed_tables.hpp). The bisection, which has no group(), takes it for
// one column too: its batches overlap best a block at a time.
//
// The locator interface, which both schedules take without knowing the
// method or probe order behind it. Every locator offers
//   segment(q)   the one-query rule's segment k, 1..n-1, of one query;
// a locator whose lanes all take the same steps (Locator::has_group) offers
//   group(v)     segment() - 1 of each of the Lanes::width queries in v;
//   prefetch(q)  fetches what group() of the queries at q (aligned) will
//                read, a few groups ahead; it changes nothing;
// and one without groups offers locate_block(q, count, left) itself.

#include "../lanes/element_access.hpp"
#include "../lanes/isa_namespace.hpp"
#include "../lanes/portability.hpp"
#include "../rules/blend.hpp"
#include "../rules/one_query.hpp"
#include "borrowed_tables.hpp"
#include "tuning.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// left[j] = segment(q[j]) - 1, the 0-based left edge, for j < count; q need
// only be 4-byte aligned.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void locate_block(const Locator& locator, const double* q,
                                      std::int32_t count, std::int32_t* left)
{
    if constexpr (Locator::has_group) {
        using L = Lanes;
        std::int32_t j = 0;
        for (; count - j >= L::width; j += L::width)
            L::store_index(left + j, locator.group(L::load(q + j)));
        for (; j < count; ++j) left[j] = locator.segment(read_element(q, j)) - 1;
    } else {
        locator.locate_block(q, count, left);
    }
}

// Whether a call is blended from the pair table, should its first block
// spread wide: the table outgrows the first-level cache, the queries pay for
// the pairs, and the pairs fit the module's table.
inline bool worth_pairing(std::int32_t n, std::int32_t m, std::int64_t columns)
{
    const std::int64_t values = std::int64_t{n} * columns;
    return values > tuning::cached_values &&
           tuning::values_per_query_for_pairs * std::int64_t{m} >= values &&
           2 * (std::int64_t{n} - 1) * columns <= pair_table::capacity;
}

namespace block_schedule_detail {

constexpr std::int32_t block = tuning::block;

// What a block of queries keeps for all columns.
struct located {
    std::int32_t left[block];  // k - 1 of each segment k (1..n-1): the 0-based left edge
    std::int32_t row[block];   // where a pair table holds that segment's values
    double w[block];           // segment weights
};

// Whether the segments of a block's first `count` queries spread wider than
// the caches follow.
inline bool spreads_wide(const located& s, std::int32_t count)
{
    std::int32_t lowest = s.left[0], highest = s.left[0];
    for (std::int32_t j = 1; j < count; ++j) {
        lowest = s.left[j] < lowest ? s.left[j] : lowest;
        highest = s.left[j] > highest ? s.left[j] : highest;
    }
    return highest - lowest > tuning::unfetched_spread;
}

// The two arrangements a call blends from: each finds a located block's
// rows (column c's pair at at(c) + rows(s)[j]) and fetches them ahead.
//
// The caller's table: column c at y + c*n, indexed by the left edge.
struct column_values {
    const double* y;
    std::int64_t n;

    const double* at(std::int64_t c) const { return y + c * n; }
    void find_rows(located&, std::int32_t) const {}
    static const std::int32_t* rows(const located& s) { return s.left; }
    void prefetch(const located& s, std::int32_t count, std::int64_t columns) const
    {
        const std::int64_t ahead =
            columns < tuning::prefetched_columns ? columns : tuning::prefetched_columns;
        for (std::int64_t c = 0; c < ahead; ++c)
            for (std::int32_t j = 0; j < count; ++j) blend_prefetch(at(c) + s.left[j]);
    }
};

// The module's pair table (borrowed_tables.hpp), filled for the call: y(k, c)
// and y(k + 1, c) side by side at pairs + 2*c + k*2*columns.
struct paired_values {
    const double* pairs;
    std::int32_t row_step;  // 2 * columns

    const double* at(std::int64_t c) const { return pairs + 2 * c; }
    void find_rows(located& s, std::int32_t count) const
    {
        for (std::int32_t j = 0; j < count; ++j) s.row[j] = s.left[j] * row_step;
    }
    static const std::int32_t* rows(const located& s) { return s.row; }
    void prefetch(const located& s, std::int32_t count, std::int64_t) const
    {
        const std::int32_t bytes = 8 * row_step;
        const std::int32_t most = 64 * tuning::prefetched_columns;
        const std::int32_t ahead = bytes < most ? bytes : most;
        for (std::int32_t j = 0; j < count; ++j) {
            const char* first = reinterpret_cast<const char*>(pairs + s.row[j]);
            for (std::int32_t b = 0; b < ahead; b += 64) blend_prefetch(first + b);
        }
    }
};

// Copies only, so every value keeps its bits; worth_pairing said they fit.
inline paired_values fill_pairs(std::int32_t n, std::int64_t columns, const double* y, double* pairs)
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

// The weights (blend.hpp) of queries q[0..count-1].
template <class Lanes>
BLEND_ALWAYS_INLINE void weigh_block(const double* x, const double* q, std::int32_t count,
                                     located& s)
{
    using L = Lanes;
    std::int32_t j = 0;
    for (; count - j >= L::width; j += L::width) {
        typename L::vec xl, xr;
        L::neighbours(x, s.left + j, xl, xr);
        L::store(s.w + j, weight<L>(L::load(q + j), xl, xr));
    }
    for (; j < count; ++j) s.w[j] = segment_weight(x, s.left[j] + 1, read_element(q, j));
}

// The blend for every column and the queries of the block, a group
// of queries at a time across all columns: the rows of a group's queries
// and their results stay together, which keeps the memory streams of the
// columns advancing side by side.
template <class Lanes, class Values>
BLEND_ALWAYS_INLINE void blend_block(const located& s, std::int32_t count, std::int64_t columns,
                                     const Values& values, std::int64_t m, double* yi)
{
    using L = Lanes;
    const std::int32_t* const row = Values::rows(s);
    std::int32_t j = 0;
    for (; count - j >= L::width; j += L::width) {
        const typename L::vec w = L::load(s.w + j);
        for (std::int64_t c = 0; c < columns; ++c) {
            typename L::vec yl, yr;
            L::neighbours(values.at(c), row + j, yl, yr);
            L::store(yi + c * m + j, blend<L>(yl, yr, w));
        }
    }
    for (; j < count; ++j) {
        for (std::int64_t c = 0; c < columns; ++c) {
            const double* pair = values.at(c) + row[j];
            write_element(yi, c * m + j, blend(read_element(pair, 0), read_element(pair, 1), s.w[j]));
        }
    }
}

// Two blocks in flight: the next is located and its rows fetched before the
// current one is weighted and blended. The first is located already.
template <class Lanes, class Values, class Locator>
BLEND_ALWAYS_INLINE void blend_blocks(const Locator& locator, std::int32_t m,
                                            std::int64_t columns, bool fetch_ahead,
                                            const Values& values, const double* x,
                                            const double* xi, double* yi, located (&blocks)[2])
{
    const auto size = [&](std::int32_t i) { return m - i < block ? m - i : block; };
    const auto ready = [&](std::int32_t i, located& s) {
        values.find_rows(s, size(i));
        if (fetch_ahead && spreads_wide(s, size(i))) values.prefetch(s, size(i), columns);
    };
    int cur = 0;
    ready(0, blocks[cur]);
    // i never passes m, which may be as large as 2^31 - 1.
    for (std::int32_t i = 0;; i += block) {
        const bool last = m - i <= block;
        if (!last) {
            located& next = blocks[cur ^ 1];
            locate_block<Lanes>(locator, xi + i + block, size(i + block), next.left);
            ready(i + block, next);
        }
        weigh_block<Lanes>(x, xi + i, size(i), blocks[cur]);
        blend_block<Lanes>(blocks[cur], size(i), columns, values, m, yi + i);
        if (last) break;
        cur ^= 1;
    }
}

}  // namespace block_schedule_detail

// From the pair table when it pays, which the spread of the first block
// tells, and the module's table is free; otherwise from the caller's columns.
// Not forced inline: one copy per locator keeps the search method, which
// holds five locators, small enough for the compiler to keep each loop tight.
template <class Lanes, class Locator>
void block_schedule(const Locator& locator, std::int32_t n, const double* x, std::int32_t m,
                    std::int64_t columns, const double* y, const double* xi, double* yi)
{
    using namespace block_schedule_detail;
    // Rows of a table that stays in the first-level cache need no fetching.
    const bool fetch_ahead = std::int64_t{n} * columns > tuning::cached_values;
    located blocks[2];
    const std::int32_t first = m < block ? m : block;
    locate_block<Lanes>(locator, xi, first, blocks[0].left);
    if (worth_pairing(n, m, columns) && spreads_wide(blocks[0], first)) {
        if (pair_table* table = lease_pair_table()) {
            const paired_values values = fill_pairs(n, columns, y, table->values);
            blend_blocks<Lanes>(locator, m, columns, fetch_ahead, values, x, xi, yi, blocks);
            return_pair_table();
            return;
        }
    }
    const column_values values{y, std::int64_t{n}};
    blend_blocks<Lanes>(locator, m, columns, fetch_ahead, values, x, xi, yi, blocks);
}

}  // namespace BLEND_ISA
}  // namespace blend
