// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The group schedule: one column of queries, Lanes::width at a time, for a
// locator with group(); and blend_table, which chooses it or the block
// schedule (block_schedule.hpp) for a method's call.
//
// With W = Lanes::width, queries go through in groups of W, each read with
// one aligned load. A lead-in of p < W queries, handled alone, brings
// xi(p + 1) to that boundary; the (m - p) mod W queries after the last group
// are handled alone too. When xi is not 8-byte aligned, or m < p + W, every
// query is handled alone. Groups are stored with one aligned store when
// yi(p + 1) is on the same boundary, lane by lane otherwise, chosen once per
// call. The schedule decides how a query is handled, never its result.

#include "../lanes/element_access.hpp"
#include "../lanes/isa_namespace.hpp"
#include "../lanes/portability.hpp"
#include "../rules/blend.hpp"
#include "../rules/one_query.hpp"
#include "block_schedule.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// Where a call's groups lie, 0-based: [lead, group_end), W queries at a time.
struct query_schedule {
    bool grouped = false;
    std::int32_t lead = 0;       // p
    std::int32_t group_end = 0;  // one past the last grouped query
    bool aligned_store = false;
};

inline query_schedule plan_schedule(int lanes, const double* xi, const double* yi, std::int32_t m)
{
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(lanes) * sizeof(double);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(xi);
    query_schedule s;
    if (address % sizeof(double) != 0) return s;
    const std::int32_t lead =
        static_cast<std::int32_t>((bytes - address % bytes) % bytes / sizeof(double));
    if (m < lead + lanes) return s;
    s.grouped = true;
    s.lead = lead;
    s.group_end = m - (m - lead) % lanes;
    const std::uintptr_t first_result =
        reinterpret_cast<std::uintptr_t>(yi) + static_cast<std::uintptr_t>(lead) * sizeof(double);
    s.aligned_store = first_result % bytes == 0;
    return s;
}

template <class Locator>
BLEND_ALWAYS_INLINE void blend_alone(const Locator& locator, const double* x, const double* y,
                                     const double* xi, double* yi, std::int32_t j)
{
    const double q = read_element(xi, j);
    write_element(yi, j, blend_segment(x, y, locator.segment(q), q));
}

// A call's lead-in, groups and tail (s.group_end is 0 when nothing is
// grouped). A group's two divisions depend on each other, and a search's
// location is a chain of dependent loads, so the groups are pipelined: two
// are located ahead of the one being blended, and the locator fetches what a
// third will read, so that the divider and the loads always have work.
template <class Lanes, bool AlignedStore, class Locator>
void group_schedule(const Locator& call_locator, query_schedule s, const double* x,
                    std::int32_t m, const double* y, const double* xi, double* yi)
{
    // A copy that no store to yi may alias, so that its lanes stay in registers.
    const Locator locator = call_locator;
    using L = Lanes;
    using vec = typename L::vec;
    using index = typename L::index;
    constexpr std::int32_t W = L::width;
    for (std::int32_t j = 0; j < s.lead; ++j) blend_alone(locator, x, y, xi, yi, j);
    const std::int32_t begin = s.lead, end = s.group_end;
    if (begin < end) {
        vec q = L::load_aligned(xi + begin);
        index left = locator.group(q);
        vec q1 = q;
        index left1 = left;
        if (end - begin > W) {
            q1 = L::load_aligned(xi + begin + W);
            left1 = locator.group(q1);
        }
        // end - j counts down, so no index passes end, which may be 2^31 - 1.
        for (std::int32_t j = begin; j < end; j += W) {
            if (end - j > 3 * W) locator.prefetch(xi + j + 3 * W);
            vec q2 = q1;
            index left2 = left1;
            if (end - j > 2 * W) {
                q2 = L::load_aligned(xi + j + 2 * W);
                left2 = locator.group(q2);
            }
            vec xl, xr, yl, yr;
            L::neighbours(x, left, xl, xr);
            L::neighbours(y, left, yl, yr);
            const vec r = blend<L>(yl, yr, weight<L>(q, xl, xr));
            if (AlignedStore) {
                L::store_aligned(yi + j, r);
            } else {
                L::store_lanes(yi + j, r);
            }
            q = q1;
            left = left1;
            q1 = q2;
            left1 = left2;
        }
    }
    for (std::int32_t j = s.group_end; j < m; ++j) blend_alone(locator, x, y, xi, yi, j);
}

// A method's call: one column a group at a time where the locator has
// groups; otherwise, and for more columns, a block at a time.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void blend_table(const Locator& locator, std::int32_t n, const double* x,
                                     std::int32_t m, std::int64_t columns, const double* y,
                                     const double* xi, double* yi)
{
    if constexpr (Locator::has_group) {
        if (columns == 1) {
            const query_schedule s = plan_schedule(Lanes::width, xi, yi, m);
            if (s.aligned_store) {
                group_schedule<Lanes, true>(locator, s, x, m, y, xi, yi);
            } else {
                group_schedule<Lanes, false>(locator, s, x, m, y, xi, yi);
            }
            return;
        }
    }
    block_schedule<Lanes>(locator, n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA
}  // namespace blend
