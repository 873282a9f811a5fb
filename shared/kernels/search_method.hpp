// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Every method but the uniform grid: the search, over a lane type. Its kernel
// makes the call's plan (search_plan.hpp), which picks the probe order, and
// hands the locator of that order to a schedule; it keeps the kernel
// contract (kernel_sets.hpp). The locator interface: block_schedule.hpp.
//   bracket_locator    each query's window read from the bracket table
//                      (brackets.hpp) or guessed from the grid of the ends
//                      (grid_guess.hpp), halved in lanes;
//   bisection_locator  find_interval's own probes, tuning::bisection_batch
//                      queries side by side in scalar registers; no group().

#include "../lanes/element_access.hpp"
#include "../lanes/isa_namespace.hpp"
#include "../lanes/portability.hpp"
#include "../rules/one_query.hpp"
#include "brackets.hpp"
#include "grid_guess.hpp"
#include "group_schedule.hpp"
#include "search_plan.hpp"
#include "tuning.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace blend {
inline namespace BLEND_ISA {

// The search from each query's window (Window a bracket_reader or a
// grid_reader), for a plan whose rising() is Rising.
template <class Lanes, bool Rising, class Window = bracket_reader<Lanes, Rising>>
class bracket_locator {
    using L = Lanes;
    using vec = typename L::vec;

public:
    static constexpr bool has_group = true;

    template <class Plan>
    explicit bracket_locator(const Plan& plan)
        : x_(plan.edges()),
          n_(plan.edge_count()),
          brackets_(window_of(plan)),
          last_repeats_(read_element(x_, n_ - 2) == plan.last()),
          last_lanes_(L::broadcast(plan.last())),
          zero_lanes_(L::broadcast(0.0)),
          last_index_lanes_(L::broadcast(double(n_ - 1))),
          last_left_lanes_(L::broadcast(double(n_ - 2)))
    {
    }

    std::int32_t segment(double q) const { return search_segment(x_, n_, q); }

    BLEND_ALWAYS_INLINE typename L::index group(vec q) const
    {
        // On sorted edges the count c of edges on the near side is
        // find_interval's position less one, but for its two equality tests
        // on rising edges: q == x(1) gives 1 and q == x(n) gives n. The clamp
        // makes positions 0 and 1 the same segment, and n and n - 1, so only
        // a repeated x(n) leaves a count that the clamp does not mend.
        // (Falling edges never repeat; NaN keeps its count.)
        vec c = brackets_.edges_passed(q);
        if constexpr (Window::clamps) return L::truncate(c);
        if (Rising && last_repeats_) c = L::select(L::less_equal(last_lanes_, q), last_index_lanes_, c);
        // clamp_segment on c + 1: at most n - 1, then at least 1; so the
        // left edge k - 1 = c at most n - 2, then at least 0.
        return L::truncate(L::max(L::min(c, last_left_lanes_), zero_lanes_));
    }

    BLEND_ALWAYS_INLINE void prefetch(const double* q) const { brackets_.prefetch(q); }

private:
    const double* x_;
    std::int32_t n_;
    template <class Plan>
    static const auto& window_of(const Plan& plan)
    {
        if constexpr (std::is_same_v<Window, grid_reader<Lanes, Rising>>) {
            return plan.grid();
        } else {
            return plan.brackets();
        }
    }

    Window brackets_;
    bool last_repeats_;
    vec last_lanes_, zero_lanes_, last_index_lanes_, last_left_lanes_;
};

// The search with find_interval's own probes, a batch of
// tuning::bisection_batch queries side by side: every step of every lane is
// a compare and a conditional move, with no branch on the data, so the loads
// of different queries overlap instead of each waiting on its own chain.
//
// Each step takes a lane's range hi - lo to floor(range / 2) or
// ceil(range / 2), so after s steps every range lies between
// floor((n+1) / 2^s) and ceil((n+1) / 2^s). For s below floor(log2(n + 1))
// every lane is still searching; after that many steps each range is 1 or
// 2, and one last step, taken only by the lanes at 2, finishes the search.
class bisection_locator {
public:
    static constexpr bool has_group = false;
    static constexpr int batch = tuning::bisection_batch;

    template <class Plan>
    explicit bisection_locator(const Plan& plan)
        : x_(plan.edges()),
          n_(plan.edge_count()),
          first_(plan.first()),
          last_(plan.last()),
          rising_(plan.rising()),
          steps_(plan.steps())
    {
    }

    std::int32_t segment(double q) const { return search_segment(x_, n_, q); }

    BLEND_ALWAYS_INLINE void locate_block(const double* q, std::int32_t count,
                                          std::int32_t* left) const
    {
        std::int32_t j = 0;
        for (; count - j >= batch; j += batch) find_intervals<batch>(q + j, left + j);
        for (; j < count; ++j) left[j] = find_interval(x_, n_, read_element(q, j));
        for (j = 0; j < count; ++j) left[j] = clamp_segment(left[j], n_) - 1;
    }

    // find_interval of q[0..B-1] (4-byte aligned) into pos[0..B-1].
    template <int B>
    BLEND_ALWAYS_INLINE void find_intervals(const double* q, std::int32_t* pos) const
    {
        if (rising_) {
            bisect<B, true>(q, pos);
        } else {
            bisect<B, false>(q, pos);
        }
    }

private:
    // find_interval moves hi down when rising and x(mid) < q differ.
    template <bool Rising>
    static bool moves_up(double edge, double q)
    {
        const bool below = edge < q;
        return Rising ? below : !below;
    }

    // Equality with x(1) gives 1, else with x(n) gives n, as in find_interval;
    // as masks, since a branch here would be taken at random.
    std::int32_t end_tests(std::uint64_t p, double q) const
    {
        const std::uint64_t at_last = 0 - std::uint64_t(q == last_);
        const std::uint64_t at_first = 0 - std::uint64_t(q == first_);
        p = (p & ~at_last) | (std::uint64_t(n_) & at_last);
        p = (p & ~at_first) | (1 & at_first);
        return std::int32_t(p);
    }

    // The bounds are kept in 64 bits only so that x[mid - 1] folds into one
    // addressing mode; hi <= n + 1 <= 2^31.
    template <int B, bool Rising>
    void bisect(const double* q, std::int32_t* pos) const
    {
        std::uint64_t lo[B];
        std::uint64_t hi[B];
        double qv[B];
        std::memcpy(qv, q, sizeof qv);
        for (int j = 0; j < B; ++j) {
            lo[j] = 0;
            hi[j] = std::uint64_t(n_) + 1;
        }
        for (int s = 0; s < steps_; ++s) {
            BLEND_UNROLL(16)
            for (int j = 0; j < B; ++j) {
                const std::uint64_t mid = (lo[j] + hi[j]) >> 1;
                const bool up = moves_up<Rising>(read_element(x_, mid - 1), qv[j]);
                lo[j] = up ? mid : lo[j];
                hi[j] = up ? hi[j] : mid;
            }
        }
        BLEND_UNROLL(16)
        for (int j = 0; j < B; ++j) {
            // Lanes at range 2 probe mid = lo + 1, that is x[lo]; lanes at
            // range 1 are done and probe x[0] harmlessly.
            const std::uint64_t open = std::uint64_t(hi[j] - lo[j] == 2);
            const std::uint64_t probe = lo[j] & (0 - open);
            const std::uint64_t step =
                open & std::uint64_t(moves_up<Rising>(read_element(x_, probe), qv[j]));
            pos[j] = end_tests(lo[j] + step, qv[j]);
        }
    }

    const double* x_;
    std::int32_t n_;
    double first_;
    double last_;
    bool rising_;
    int steps_;  // floor(log2(n + 1)): the steps that every lane takes
};

template <class Lanes>
void search_method(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                   const double* y, const double* xi, double* yi)
{
    using L = Lanes;
    if (m <= 0 || columns <= 0) return;
    const search_plan<L> plan(x, n, m);
    switch (plan.order()) {
    case probe_order::grid:
        if (plan.rising()) {
            blend_table<L>(bracket_locator<L, true, grid_reader<L, true>>(plan), n, x, m, columns,
                           y, xi, yi);
        } else {
            blend_table<L>(bracket_locator<L, false, grid_reader<L, false>>(plan), n, x, m,
                           columns, y, xi, yi);
        }
        return;
    case probe_order::bracketed:
        if (plan.rising()) {
            blend_table<L>(bracket_locator<L, true>(plan), n, x, m, columns, y, xi, yi);
        } else {
            blend_table<L>(bracket_locator<L, false>(plan), n, x, m, columns, y, xi, yi);
        }
        return;
    case probe_order::bisection:
        break;
    }
    blend_table<L>(bisection_locator(plan), n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA
}  // namespace blend
