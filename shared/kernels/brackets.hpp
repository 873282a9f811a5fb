// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The bracket table of the search: its writer (bracket_index, filled by the
// call's plan, search_plan.hpp) and its reader in lanes (bracket_reader), in
// one file because the reader must repeat the writer's arithmetic exactly.
//
// On NaN-free edges that passed the edge check, x(j) < q is monotone in j.
// The span x(1)..x(n) is cut into equal buckets, the bucket of v being
// trunc(clamp((v - x(1)) * scale)), monotone in v: so the boundary of q lies
// between start[b] and start[b + 1], the counts of edges whose bucket is
// below b and at most b. The clamp sends NaN where find_interval puts it.
//
// Per bucket b the table holds two doubles: entries[2b], the window start s
// (start[b] moved down to cap) less one, and entries[2b + 1], the window's
// first probe x(s + window_places / 2); a group reads both with one load per
// lane (load_bracket, lanes/lanes.hpp). The two forms of bucket() below must
// take the same operations in the same order, max and min selecting as the
// comparisons do, NaN included.

#include "../lanes/isa_namespace.hpp"
#include "../lanes/element_access.hpp"
#include "../lanes/portability.hpp"
#include "tuning.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// The bracket table of one edge vector, in storage that its builder provides.
struct bracket_index {
    const double* x = nullptr;
    std::int32_t n = 0;
    double first = 0;    // x(1)
    double scale = 0;    // buckets / (x(n) - x(1))
    double top = 0;      // the last bucket, buckets - 1
    double* entries = nullptr;  // 2 * (buckets + 1) doubles
    std::int32_t buckets = 0;
    std::uint32_t window_places = 0;  // places a window covers: widest bracket + 1
    std::uint32_t cap = 0;            // highest window start, n - widest bracket

    // Places the edges in `count` buckets at `storage` (2 * (count + 1)
    // doubles); returns the most edges in one bucket (at least 1), or 0 when
    // the ends leave no usable scale.
    std::uint32_t fill(const double* edges, std::int32_t edge_count, bool rising,
                       std::int32_t count, double* storage)
    {
        x = edges;
        n = edge_count;
        first = read_element(x, 0);
        entries = storage;
        buckets = count;
        const double span = read_element(x, n - 1) - first;
        scale = double(count) / span;
        top = double(count - 1);
        if (!(span - span == 0.0) || !(scale - scale == 0.0) || scale == 0.0) return 0;
        if (rising) {
            count_edges_below<true>();
        } else {
            count_edges_below<false>();
        }
        std::uint32_t widest = 0;
        for (std::int32_t b = 0; b < buckets; ++b) {
            const std::uint32_t w = std::uint32_t(entries[2 * b + 2] - entries[2 * b]);
            widest = w > widest ? w : widest;
        }
        return widest;
    }

    // Each bucket's window, for the widest bracket that fill() returned.
    void open_windows(std::uint32_t widest)
    {
        window_places = widest + 1;
        cap = std::uint32_t(n) - widest;
        const std::uint32_t half = window_places / 2;
        for (std::int32_t b = 0; b < buckets; ++b) {
            const std::uint32_t start = std::uint32_t(entries[2 * b]);
            const std::uint32_t s = start < cap ? start : cap;
            entries[2 * b] = double(s) - 1;
            entries[2 * b + 1] = read_element(x, s + half - 1);
        }
    }

    // Rising clamps below first, so that NaN goes to bucket 0; falling above
    // first, so that NaN goes last.
    template <bool Rising>
    std::int32_t bucket(double v) const
    {
        double t = (v - first) * scale;
        if (Rising) {
            t = t > 0.0 ? t : 0.0;
            t = t < top ? t : top;
        } else {
            t = t < top ? t : top;
            t = t > 0.0 ? t : 0.0;
        }
        return std::int32_t(t);
    }

private:
    // start[b] into entries[2b], in one walk: buckets never decrease along
    // the edges.
    template <bool Rising>
    void count_edges_below()
    {
        std::int32_t j = 0;
        std::int32_t bj = bucket<Rising>(first);
        for (std::int32_t b = 0; b <= buckets; ++b) {
            while (j < n && bj < b) {
                ++j;
                bj = j < n ? bucket<Rising>(read_element(x, j)) : buckets;
            }
            entries[2 * b] = double(j);
        }
    }
};

// The last steps of every window reader: c is the last edge known to lie on
// the near side of q (-1 for none), and the count sought one of c + 1 ..
// c + places. Every lane's window is as wide, so all take the same steps.
template <class Lanes, bool Rising>
BLEND_ALWAYS_INLINE typename Lanes::vec narrow_window(const double* x, typename Lanes::vec q,
                                                      typename Lanes::vec c,
                                                      std::uint32_t places)
{
    using L = Lanes;
    while (places > 1) {
        const std::uint32_t step = places / 2;
        const typename L::vec next = L::add(c, L::broadcast(double(step)));
        const typename L::vec probe = L::gather(x, L::truncate(next));
        c = L::select(Rising ? L::less(probe, q) : L::not_less(probe, q), next, c);
        places -= step;
    }
    return c;
}

// The halvings that a window of `places` counts takes in narrow_window.
inline int window_steps(std::uint32_t places)
{
    int steps = 0;
    for (std::uint32_t left = places; left > 1; left = (left + 1) / 2) ++steps;
    return steps;
}

// The reader of a filled and opened table, a group of queries at a time.
// Counts are whole numbers below 2^31, exact as doubles.
template <class Lanes, bool Rising>
class bracket_reader {
    using L = Lanes;
    using vec = typename L::vec;

public:
    // Its results are counts less one, for bracket_locator to clamp.
    static constexpr bool clamps = false;

    // bracket_index::bucket in lanes.
    BLEND_ALWAYS_INLINE typename L::index bucket(vec q) const
    {
        vec t = L::mul(L::sub(q, first_lanes_), scale_lanes_);
        t = Rising ? L::min(L::max(t, zero_lanes_), top_lanes_)
                   : L::max(L::min(t, top_lanes_), zero_lanes_);
        return L::truncate(t);
    }

    explicit bracket_reader(const bracket_index& table)
        : x_(table.x),
          entries_(table.entries),
          window_places_(table.window_places),
          far_(table.buckets > tuning::stack_buckets),
          first_lanes_(L::broadcast(table.first)),
          scale_lanes_(L::broadcast(table.scale)),
          top_lanes_(L::broadcast(table.top)),
          zero_lanes_(L::broadcast(0.0))
    {
    }

    // The 0-based index of the last edge on the near side of q, -1 for none.
    BLEND_ALWAYS_INLINE vec edges_passed(vec q) const
    {
        // The window [s, s + widest] holds the bracket of q, moved down where
        // it would reach past n; its first probe comes with it.
        vec c, edge;
        L::load_bracket(entries_, bucket(q), c, edge);
        const std::uint32_t half = window_places_ / 2;
        const vec up = L::add(c, L::broadcast(double(half)));
        c = L::select(Rising ? L::less(edge, q) : L::not_less(edge, q), up, c);
        return narrow_window<L, Rising>(x_, q, c, window_places_ - half);
    }

    // A table on the stack stays in the caches anyway.
    BLEND_ALWAYS_INLINE void prefetch(const double* q) const
    {
        if (!far_) return;
        std::int32_t b[L::width];
        L::store_index(b, bucket(L::load_aligned(q)));
        for (int j = 0; j < L::width; ++j) blend_prefetch(entries_ + 2 * b[j]);
    }

private:
    const double* x_;
    const double* entries_;
    std::uint32_t window_places_;
    bool far_;  // a table beyond the stack's, too large for the near caches
    vec first_lanes_, scale_lanes_, top_lanes_, zero_lanes_;
};

}  // namespace BLEND_ISA
}  // namespace blend
