// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The grid guess of the search: for edges close to the equally spaced grid
// of their two ends, each query's window comes from the grid, with no
// table. Its check (made once per call by the plan, search_plan.hpp) and its
// reader in lanes share one file: the reader repeats the check's arithmetic.
//
// The guess of v is the whole part of (v - origin) * scale limited to
// 0..n - 1, with scale = (n - 1) / (x(n) - x(1)) and origin half a spacing
// before x(1). Every step is monotone in v, so (as for the bracket table) the
// count of edges on the near side of q lies between lo(g) and lo(g + 1), the
// counts of edges guessed below g and g + 1, g the guess of q; NaN goes where
// find_interval puts it. The check vouches for windows of `places` counts
// starting at min(g, n + 1 - places) only if every g's counts fit in one, with
// at most tuning::grid_places; anything else is left to the bracket table.
// The reader starts its windows at clamp(g, 1, n - places), which yields the
// count that clamp_segment leaves, so its result needs no clamp of its own.

#include "../lanes/isa_namespace.hpp"
#include "../lanes/element_access.hpp"
#include "../lanes/portability.hpp"
#include "brackets.hpp"
#include "tuning.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// 2^52: added to a double in [0, 2^51) and taken away again, it rounds the
// double to the nearest whole number, exactly, with no integer conversion.
constexpr double whole_number_shift = 4503599627370496.0;

struct grid_guess {
    const double* x = nullptr;
    std::int32_t n = 0;
    double origin = 0;  // x(1) less half a spacing
    double scale = 0;   // (n - 1) / (x(n) - x(1))
    double top = 0;     // the last guess, n - 1
    double highest_start = 0;  // the reader's highest window start, n - places
    std::uint32_t places = 0;

    bool nan_seen = false;  // check() met an edge that is NaN

    // The places of every window, or 0 when the check cannot vouch for
    // tuning::grid_places, an edge is NaN (nan_seen tells) or the ends leave
    // no usable scale. A check that vouches has read every edge, none NaN.
    std::uint32_t check(const double* edges, std::int32_t edge_count, bool rising)
    {
        x = edges;
        n = edge_count;
        places = 0;
        nan_seen = false;
        if (n < 3) return 0;  // the reader's windows start at 1..n - places
        const double first = read_element(x, 0);
        const double span = read_element(x, n - 1) - first;
        scale = double(n - 1) / span;
        top = double(n - 1);
        if (!(span - span == 0.0) || !(scale - scale == 0.0) || scale == 0.0) return 0;
        origin = first - 0.5 / scale;
        if (!(origin - origin == 0.0)) return 0;
        // The reader's results take no mending for a repeated last edge.
        if (read_element(x, n - 2) == read_element(x, n - 1)) return 0;
        const std::uint32_t p = rising ? widest_window<true>() : widest_window<false>();
        if (p == 0 || std::int64_t(p) >= std::int64_t(n)) return 0;
        places = p;
        highest_start = double(n) - double(p);
        return p;
    }

    // The guess of v, a whole number 0..top.
    template <bool Rising>
    double guess(double v) const
    {
        double t = (v - origin) * scale;
        if (Rising) {
            t = t > 0.0 ? t : 0.0;
            t = t < top ? t : top;
        } else {
            t = t < top ? t : top;
            t = t > 0.0 ? t : 0.0;
        }
        return double(std::int32_t(t));
    }

private:
    // The fewest places, at least 2, that hold lo(g)..lo(g + 1) in windows
    // starting at g (starts moved down to cap hold too: such a window ends at
    // count n); 0 when some g has fewer than g edges guessed below it or more
    // than tuning::grid_places are needed. Guesses never decrease along the
    // edges; NaN stops the walk.
    template <bool Rising>
    std::uint32_t widest_window()
    {
        std::int64_t below = 0;  // lo(g): edges guessed below g
        std::int64_t widest = 1;
        double next = guess<Rising>(read_element(x, 0));
        for (std::int64_t g = 0; g < n; ++g) {
            if (below < g) return 0;
            while (below < n && next <= double(g)) {
                if (++below == n) break;
                const double e = read_element(x, below);
                if (e != e) {
                    nan_seen = true;
                    return 0;
                }
                next = guess<Rising>(e);
            }
            if (below - g > widest) {
                widest = below - g;
                if (widest + 1 > tuning::grid_places) return 0;
            }
        }
        return std::uint32_t(widest + 1);
    }
};

// The reader of a checked grid, a group of queries at a time.
template <class Lanes, bool Rising>
class grid_reader {
    using L = Lanes;
    using vec = typename L::vec;

public:
    // Its results are segments less one, clamped already.
    static constexpr bool clamps = true;

    explicit grid_reader(const grid_guess& grid)
        : x_(grid.x),
          places_(grid.places),
          origin_lanes_(L::broadcast(grid.origin)),
          scale_lanes_(L::broadcast(grid.scale)),
          one_lanes_(L::broadcast(1.0)),
          two_lanes_(L::broadcast(2.0)),
          highest_start_lanes_(L::broadcast(grid.highest_start)),
          shift_lanes_(L::broadcast(whole_number_shift))
    {
    }

    // A value whose truncation is the 0-based left edge of q's segment. The
    // start s = clamp(g, 1, n - places) is the whole part of guess's t
    // limited to 1..n - places: whole-number limits commute with truncation.
    BLEND_ALWAYS_INLINE vec edges_passed(vec q) const
    {
        vec t = L::mul(L::sub(q, origin_lanes_), scale_lanes_);
        t = Rising ? L::min(L::max(t, one_lanes_), highest_start_lanes_)
                   : L::max(L::min(t, highest_start_lanes_), one_lanes_);
        if (places_ == 2) {
            // narrow_window's one step, its probe x[s]. From t >= 1, t - 1
            // is exact, and its whole part s - 1.
            const vec probe = L::gather(x_, L::truncate(t));
            return L::select(Rising ? L::less(probe, q) : L::not_less(probe, q), t,
                             L::sub(t, one_lanes_));
        }
        // s - 1 as a whole number: t rounded to the nearest, less one where
        // that rounded up.
        const vec r = L::sub(L::add(t, shift_lanes_), shift_lanes_);
        const vec c = L::select(L::less(t, r), L::sub(r, two_lanes_), L::sub(r, one_lanes_));
        return narrow_window<L, Rising>(x_, q, c, places_);
    }

    BLEND_ALWAYS_INLINE void prefetch(const double*) const {}

private:
    const double* x_;
    std::uint32_t places_;
    vec origin_lanes_, scale_lanes_, one_lanes_, two_lanes_, highest_start_lanes_, shift_lanes_;
};

}  // namespace BLEND_ISA
}  // namespace blend
