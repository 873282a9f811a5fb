// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// One column of queries, a group of Lanes::width at a time: the group
// schedule, for a locator with group() (locators.hpp). Both methods use it
// for a one-column call (the uniform grid always, the search when its plan
// is bracketed). A group's weights and values come from the one-query
// rule's arithmetic (rules/blend.hpp) run on the lane type.
//
// It keeps the kernel contract (kernel_paths.hpp) for a table of one
// column: yi(1..m) are written, and nothing else.
//
// Schedule, with W = Lanes::width:
//   - Queries go through in groups of W, each read with one aligned load of
//     W doubles. A lead-in of p < W queries, handled alone, brings xi(p + 1)
//     to that boundary; after the last group the (m - p) mod W queries left
//     are handled alone as well.
//   - When xi is not 8-byte aligned no lead-in can align it, and when
//     m < p + W no group fits: then every query is handled alone.
//   - Groups are written with one aligned store when yi(p + 1) is on the same
//     boundary, and lane by lane otherwise. The choice is made once per call.
// The schedule decides only how a query is handled, never its result.

#include "../lanes/isa_namespace.hpp"
#include "../lanes/element_access.hpp"
#include "../rules/blend.hpp"
#include "../rules/one_query.hpp"
#include "../lanes/portability.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// Where a call's groups lie. Indices are 0-based: the groups cover
// [lead, group_end), W queries at a time.
struct query_schedule {
    bool grouped = false;
    std::int32_t lead = 0;       // p
    std::int32_t group_end = 0;  // one past the last grouped query
    bool aligned_store = false;  // groups written with one aligned store
};

// Where the groups of a call go, for groups of `lanes` lanes.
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

namespace one_column_detail {

// The results of a group of queries q whose 0-based left edges are `left`:
// weight and blend, lane by lane, with the same operands in the same order
// as for a query alone.
template <class Lanes>
BLEND_ALWAYS_INLINE typename Lanes::vec interpolate_group(const double* x, const double* y,
                                                          typename Lanes::vec q,
                                                          typename Lanes::index left)
{
    using L = Lanes;
    using vec = typename L::vec;
    vec xl, xr, yl, yr;
    L::neighbours(x, left, xl, xr);
    L::neighbours(y, left, yl, yr);
    return blend<L>(yl, yr, weight<L>(q, xl, xr));
}

// A group's two divisions depend on each other (the second needs the
// segment that the first gives), and a search's location is a chain of
// dependent loads, so the groups are pipelined: two groups are located
// ahead of the one being weighted and blended, and the locator fetches
// what a third will read, so that the divider and the loads always have
// independent work.
template <class Lanes, bool AlignedStore, class Locator>
void interpolate_groups(const Locator& locator, const double* x, const double* y, const double* xi,
                  double* yi, std::int32_t begin, std::int32_t end)
{
    using vec = typename Lanes::vec;
    using index = typename Lanes::index;
    constexpr std::int32_t W = Lanes::width;
    if (begin >= end) return;
    vec q = Lanes::load_aligned(xi + begin);
    index left = locator.group(q);
    vec q1 = q;
    index left1 = left;
    if (end - begin > W) {
        q1 = Lanes::load_aligned(xi + begin + W);
        left1 = locator.group(q1);
    }
    // end - j counts down, so no index passes end, which may be 2^31 - 1.
    for (std::int32_t j = begin; j < end; j += W) {
        if (end - j > 3 * W) locator.prefetch(xi + j + 3 * W);
        vec q2 = q1;
        index left2 = left1;
        if (end - j > 2 * W) {
            q2 = Lanes::load_aligned(xi + j + 2 * W);
            left2 = locator.group(q2);
        }
        const vec r = interpolate_group<Lanes>(x, y, q, left);
        if (AlignedStore) {
            Lanes::store_aligned(yi + j, r);
        } else {
            Lanes::store_lanes(yi + j, r);
        }
        q = q1;
        left = left1;
        q1 = q2;
        left1 = left2;
    }
}

template <class Locator>
BLEND_ALWAYS_INLINE void interpolate_alone(const Locator& locator, const double* x,
                                           const double* y, const double* xi, double* yi,
                                           std::int32_t j)
{
    const double q = read_element(xi, j);
    const std::int32_t k = locator.segment(q);
    write_element(yi, j, blend(read_element(y, k - 1), read_element(y, k), segment_weight(x, k, q)));
}

}  // namespace one_column_detail

// The values y(1..n) at queries xi(1..m) into yi(1..m), each query located by
// `locator`.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void interpolate_one_column(const Locator& locator, const double* x,
                                                std::int32_t m, const double* y,
                                                const double* xi, double* yi)
{
    using namespace one_column_detail;
    const query_schedule s = plan_schedule(Lanes::width, xi, yi, m);
    if (!s.grouped) {
        for (std::int32_t j = 0; j < m; ++j) interpolate_alone(locator, x, y, xi, yi, j);
        return;
    }
    for (std::int32_t j = 0; j < s.lead; ++j) interpolate_alone(locator, x, y, xi, yi, j);
    if (s.aligned_store) {
        interpolate_groups<Lanes, true>(locator, x, y, xi, yi, s.lead, s.group_end);
    } else {
        interpolate_groups<Lanes, false>(locator, x, y, xi, yi, s.lead, s.group_end);
    }
    for (std::int32_t j = s.group_end; j < m; ++j) interpolate_alone(locator, x, y, xi, yi, j);
}

}  // namespace BLEND_ISA
}  // namespace blend
