// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The search's plan for one call: which probe order locates its queries, and
// the table the bracketed order starts from. Every order gives
// find_interval's position; the plan decides only how fast it is found.
//
// - Bisection: find_interval's own probes. With NaN among the edges, x(j) < q
//   is not monotone in j and only the same probes give the same position; a
//   call with too few queries to pay for the others takes it too.
// - Bracketed: the count of edges on the near side of q, by halving a window
//   that a table of buckets brackets (brackets.hpp). On NaN-free edges the
//   comparison is monotone, so any search lands on the same boundary.
// - Grid: the same count in a window guessed from the grid of the two ends
//   (grid_guess.hpp), wherever its check vouches: no table to build or read.
//
// The proof that the edges hold no NaN (the grid's check, or a pass of its
// own) and the table each cost a pass over the edges, so both are made only
// for calls with enough queries (tuning.hpp). A table of up to
// tuning::stack_buckets lives in the plan; a finer one borrows the module's.

#include "../lanes/isa_namespace.hpp"
#include "borrowed_tables.hpp"
#include "brackets.hpp"
#include "grid_guess.hpp"
#include "../lanes/element_access.hpp"
#include "../lanes/lanes.hpp"
#include "tuning.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// The pass that licenses the bracketed order: no early exit, since NaN edges
// are rare and the loop stays two compares per step.
template <class Lanes = baseline_lanes>
bool edges_free_of_nan(const double* x, std::int32_t n)
{
    using L = Lanes;
    constexpr std::int32_t step = 2 * L::width;
    std::int32_t i = 0;
    typename L::mask any = L::none();
    for (; i <= n - step; i += step) {  // i + step would overflow for n near 2^31
        const typename L::vec a = L::load(x + i);
        const typename L::vec b = L::load(x + i + L::width);
        any = L::either(any, L::unordered(a, b));
    }
    bool unordered = L::any(any);
    for (; i < n; ++i) {
        const double e = read_element(x, i);
        unordered |= e != e;
    }
    return !unordered;
}

enum class probe_order { bisection, bracketed, grid };

// Lanes: the lane type of the NaN pass.
template <class Lanes>
class search_plan {
public:
    search_plan(const double* x, std::int32_t n, std::int64_t queries)
        : x_(x),
          n_(n),
          first_(read_element(x, 0)),
          last_(read_element(x, n - 1)),
          rising_(first_ < last_),
          steps_(bisection_steps(n))
    {
        // Edges that passed the check with x(1) neither below nor above x(n)
        // hold a NaN (say [1 NaN 1]); they keep find_interval's probes, as
        // every vector with NaN does, before the NaN pass is paid for.
        const bool sorted = rising_ || first_ > last_;
        if (queries * tuning::nan_pass_ratio < n || !sorted) return;
        // The grid's check reads every edge when it vouches, NaN test
        // included, so the edges it vouches for take no NaN pass.
        const std::uint32_t places = queries < tuning::grid_queries ? 0 : grid_.check(x, n, rising_);
        if (places == 0 && (grid_.nan_seen || !edges_free_of_nan<Lanes>(x, n))) return;
        // A grid window costs its probes and the guess, about one step.
        if (places != 0 && window_steps(places) + 1 < steps_) {
            order_ = probe_order::grid;
            return;
        }
        std::int32_t buckets = affordable_buckets(n, queries, bracket_table::buckets);
        if (buckets == 0) return;
        double* storage = own_brackets_;
        if (buckets > tuning::stack_buckets) {
            lease_ = lease_bracket_table();
            if (lease_) {
                storage = lease_->brackets;
            } else {
                buckets = tuning::stack_buckets;
            }
        }
        const std::uint32_t widest = brackets_.fill(x, n, rising_, buckets, storage);
        if (widest == 0) return;
        // The bisection takes steps_ steps; a bracketed search the steps of
        // its window, plus its bucket and first probe.
        if (window_steps(widest + 1) + tuning::bracket_overhead_steps >= steps_) return;
        brackets_.open_windows(widest);
        order_ = probe_order::bracketed;
    }

    search_plan(const search_plan&) = delete;
    search_plan& operator=(const search_plan&) = delete;
    ~search_plan()
    {
        if (lease_) return_bracket_table();
    }

    probe_order order() const { return order_; }
    bool rising() const { return rising_; }
    const double* edges() const { return x_; }
    std::int32_t edge_count() const { return n_; }
    double first() const { return first_; }
    double last() const { return last_; }
    int steps() const { return steps_; }
    // For order() == bracketed.
    const bracket_index& brackets() const { return brackets_; }
    // For order() == grid.
    const grid_guess& grid() const { return grid_; }

private:
    // floor(log2(n + 1)), the steps every query takes (bisection_locator).
    static int bisection_steps(std::int32_t n)
    {
        int steps = 0;
        for (std::uint64_t span = std::uint64_t(n) + 1; span > 1; span >>= 1) ++steps;
        return steps;
    }

    // Doubling from tuning::min_buckets towards tuning::buckets_per_edge per
    // edge, at most `most`; 0 when even the coarsest table does not pay.
    static std::int32_t affordable_buckets(std::int32_t n, std::int64_t queries, std::int32_t most)
    {
        const std::int64_t affordable = queries / tuning::queries_per_bucket;
        std::int32_t buckets = tuning::min_buckets;
        while (buckets < most && 2 * std::int64_t{buckets} <= affordable &&
               buckets < tuning::buckets_per_edge * n)
            buckets *= 2;
        if (affordable < buckets || queries * 2 < n) return 0;
        return buckets;
    }

    const double* x_;
    std::int32_t n_;
    double first_;
    double last_;
    bool rising_;
    int steps_;  // floor(log2(n + 1)), the bisection's
    probe_order order_ = probe_order::bisection;
    bracket_table* lease_ = nullptr;
    bracket_index brackets_;
    grid_guess grid_;
    double own_brackets_[2 * (tuning::stack_buckets + 1)];
};

}  // namespace BLEND_ISA
}  // namespace blend
