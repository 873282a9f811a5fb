#pragma once
// One column of queries located a group of Lanes::width at a time, written
// once for every lane width and for both methods: the uniform grid locates
// with uniform_locator, the search with basic_batch_search's group_locator.
// A path supplies a Lanes type with its packed operations (lanes.hpp) and
// instantiates the kernels in a translation unit built with that path's
// flags (kernels_<name>.cpp); the schedule and the arithmetic live only here.
//
// Schedule, with W = Lanes::width:
//   - Queries go through in groups of W, each read with one aligned load of
//     W doubles. A lead-in of p < W queries, handled alone, brings xi(p + 1)
//     to that boundary; after the last group the (m - p) mod W queries left
//     are handled alone as well.
//   - When xi is not 8-byte aligned no lead-in can align it, and when m < p + W
//     no group fits: then every query is handled alone.
//   - Groups are written with one aligned store when yi(p + 1) is on the same
//     boundary, and lane by lane otherwise. The choice is made once per call.
// The schedule decides only how a query is handled, never its result.
//
// Lanes is one of the lane types of lanes.hpp.

#include "element_access.hpp"
#include "locate.hpp"
#include "portability.hpp"

#include <cstdint>

namespace interp {

// How one query of a call is handled.
enum class query_handling : char {
    lead_in = 'L',   // alone, before the first group
    grouped = 'P',   // in a group of W lanes
    trailing = 'T',  // alone, after the last group
    single = 'S',    // alone, because the call has no group at all
};

// Where a call's groups lie. Indices are 0-based: the groups cover
// [lead, group_end), W queries at a time.
struct query_schedule {
    bool grouped = false;
    std::int32_t lead = 0;       // p
    std::int32_t group_end = 0;  // one past the last grouped query
    bool aligned_store = false;  // groups written with one aligned store

    query_handling handling_of(std::int32_t j) const
    {
        if (!grouped) return query_handling::single;
        if (j < lead) return query_handling::lead_in;
        if (j < group_end) return query_handling::grouped;
        return query_handling::trailing;
    }
};

// Where the groups of a call go, for groups of `width` lanes.
inline query_schedule plan_schedule(int width, const double* xi, const double* yi, std::int32_t m)
{
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(width) * sizeof(double);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(xi);
    query_schedule s;
    if (address % sizeof(double) != 0) return s;
    const std::int32_t lead =
        static_cast<std::int32_t>((bytes - address % bytes) % bytes / sizeof(double));
    if (m < lead + width) return s;
    s.grouped = true;
    s.lead = lead;
    s.group_end = m - (m - lead) % width;
    const std::uintptr_t first_result =
        reinterpret_cast<std::uintptr_t>(yi) + static_cast<std::uintptr_t>(lead) * sizeof(double);
    s.aligned_store = first_result % bytes == 0;
    return s;
}

namespace detail {

// What every group uses, broadcast once per call.
template <class Lanes>
struct grid_lanes {
    typename Lanes::vec x1, h, zero, last_minus_one, one;

    explicit grid_lanes(const uniform_grid& g)
        : x1(Lanes::broadcast(g.x1)),
          h(Lanes::broadcast(g.h)),
          zero(Lanes::broadcast(0.0)),
          last_minus_one(Lanes::broadcast(g.last_minus_one)),
          one(Lanes::broadcast(1.0))
    {
    }
};

// The one-query rule, lane by lane, in two stages: uniform_segment with its
// clamp, then segment_weight and blend, with the same operands in the same
// order as for a query alone.
template <class Lanes>
BLEND_ALWAYS_INLINE typename Lanes::index locate_group(const grid_lanes<Lanes>& g,
                                                         typename Lanes::vec q)
{
    using L = Lanes;
    using vec = typename L::vec;
    const vec t = L::div(L::sub(q, g.x1), g.h);
    vec limited = L::max(t, g.zero);              // t > 0 ? t : 0, NaN to 0
    limited = L::min(limited, g.last_minus_one);  // then at most n - 2
    return L::truncate(limited);                  // k - 1, the 0-based left edge
}

// What the uniform-grid method locates with: a group of queries at once
// (locate_group) or one alone (uniform_segment). Any locator with the same
// two members can drive the schedule below: group(q), the 0-based left edge
// of each lane's segment, and segment(q), the segment 1..n-1 of one query.
template <class Lanes>
struct uniform_locator {
    uniform_grid grid;
    grid_lanes<Lanes> lanes;

    uniform_locator(const double* x, std::int32_t n) : grid(x, n), lanes(grid) {}
    BLEND_ALWAYS_INLINE typename Lanes::index group(typename Lanes::vec q) const
    {
        return locate_group(lanes, q);
    }
    std::int32_t segment(double q) const { return grid.segment(q); }
};

template <class Lanes>
BLEND_ALWAYS_INLINE typename Lanes::vec blend_located(const double* x, const double* y,
                                                      typename Lanes::vec q,
                                                      typename Lanes::index left)
{
    using L = Lanes;
    using vec = typename L::vec;
    vec xl, xr, yl, yr;
    L::neighbours(x, left, xl, xr);
    L::neighbours(y, left, yl, yr);

    const vec one = L::broadcast(1.0);
    const vec a = L::sub(q, xl);
    const vec b = L::sub(xr, xl);
    const vec w = L::sub(one, L::div(a, b));
    const vec v = L::sub(one, w);
    return L::add(L::mul(yl, w), L::mul(yr, v));
}

// A group's two divisions depend on each other (the second needs the
// segment that the first gives), so the groups are pipelined: the next
// group is located while the current one is weighted and blended, and the
// divider always has independent work.
template <class Lanes, bool AlignedStore, class Locator>
void blend_groups(const Locator& locator, const double* x, const double* y, const double* xi,
                  double* yi, std::int32_t begin, std::int32_t end)
{
    using vec = typename Lanes::vec;
    using index = typename Lanes::index;
    if (begin >= end) return;
    vec q = Lanes::load_aligned(xi + begin);
    index left = locator.group(q);
    for (std::int32_t j = begin; j < end; j += Lanes::width) {
        vec next_q = q;
        index next_left = left;
        if (end - j > Lanes::width) {
            next_q = Lanes::load_aligned(xi + j + Lanes::width);
            next_left = locator.group(next_q);
        }
        const vec r = blend_located<Lanes>(x, y, q, left);
        if (AlignedStore) {
            Lanes::store_aligned(yi + j, r);
        } else {
            Lanes::store_lanes(yi + j, r);
        }
        q = next_q;
        left = next_left;
    }
}

template <class Locator>
BLEND_ALWAYS_INLINE void blend_alone(const Locator& locator, const double* x, const double* y,
                                     const double* xi, double* yi, std::int32_t j)
{
    const double q = read_element(xi, j);
    const std::int32_t k = locator.segment(q);
    write_element(yi, j, blend(read_element(y, k - 1), read_element(y, k), segment_weight(x, k, q)));
}

}  // namespace detail

// One column, queries xi(1..m), located by `locator` (as uniform_locator);
// the preconditions of blend_vector apply. Writes nothing when m <= 0.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void blend_scheduled(const Locator& locator, const double* x, std::int32_t m,
                                         const double* y, const double* xi, double* yi)
{
    const query_schedule s = plan_schedule(Lanes::width, xi, yi, m);
    if (!s.grouped) {
        for (std::int32_t j = 0; j < m; ++j) detail::blend_alone(locator, x, y, xi, yi, j);
        return;
    }
    for (std::int32_t j = 0; j < s.lead; ++j) detail::blend_alone(locator, x, y, xi, yi, j);
    if (s.aligned_store) {
        detail::blend_groups<Lanes, true>(locator, x, y, xi, yi, s.lead, s.group_end);
    } else {
        detail::blend_groups<Lanes, false>(locator, x, y, xi, yi, s.lead, s.group_end);
    }
    for (std::int32_t j = s.group_end; j < m; ++j) detail::blend_alone(locator, x, y, xi, yi, j);
}

// The uniform-grid method for queries xi(1..m); the preconditions of
// blend_vector apply. Writes nothing when m <= 0.
template <class Lanes>
void blend_uniform(std::int32_t n, const double* x, std::int32_t m, const double* y,
                   const double* xi, double* yi)
{
    blend_scheduled<Lanes>(detail::uniform_locator<Lanes>(x, n), x, m, y, xi, yi);
}

}  // namespace interp
