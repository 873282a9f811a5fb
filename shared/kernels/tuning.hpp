// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Every constant that sets how fast the kernels run, and none that sets what
// they compute: each changes which schedule, probe order or table a call
// takes, never a result bit. Re-measure with `make bench` (interleaved,
// pinned) before changing one. The borrowed tables' sizes are storage, not
// tuning: they bound what these choices may ask for.

#include <cstdint>

namespace blend {
namespace tuning {

// The search's probe order (search_plan.hpp).

// Queries located side by side by the bisection: enough loads in flight to
// cover a second-level cache miss, few enough that every lane's bounds stay
// in registers.
constexpr int bisection_batch = 8;

// The pass that proves the edges free of NaN reads all n edges and saves a
// few cycles a query, so a call makes it only with at least n / nan_pass_ratio
// queries.
constexpr std::int64_t nan_pass_ratio = 16;

// Building a bracket table costs a few probes per edge: at least this many
// queries per bucket (and n / 2 queries in all) pay for it.
constexpr std::int64_t queries_per_bucket = 4;

// The coarsest table worth building, and the fineness aimed at: about four
// buckets per edge leave most windows one or two probes wide, and with the
// first probe read beside the window start, often none beyond it.
constexpr std::int32_t min_buckets = 64;
constexpr std::int64_t buckets_per_edge = 4;

// A table of up to this many buckets (64 KiB) lives in the plan itself, on
// the caller's stack; a finer one borrows the module's bracket table.
constexpr std::int32_t stack_buckets = 4096;

// Steps that a bracket must save over the bisection: its bucket and first
// probe cost about two. Halving over the whole vector in lanes, which saves
// none, took twice the bisection's time (10 queries on 16 edges).
constexpr int bracket_overhead_steps = 2;

// The widest window that a grid guess (grid_guess.hpp) may leave, in counts:
// four take two probes, as the bracket table's windows of four buckets per
// edge mostly do, without the table's build and its reads. Edges moved by
// less than half a spacing need two.
constexpr std::uint32_t grid_places = 4;

// A call of fewer queries keeps the bisection: the grid's check reads every
// edge, which a handful of queries on a few edges does not earn back.
constexpr std::int64_t grid_queries = 16;

// The block schedule (block_schedule.hpp).

// Queries located before any of them is blended: enough that the probes and
// loads of different queries overlap, few enough that a block's segments,
// weights and value rows stay in the first-level cache.
constexpr std::int32_t block = 128;

// Tables of at most this many values stay in the first-level cache (32 KiB):
// their rows are never fetched ahead nor rearranged into pairs.
constexpr std::int64_t cached_values = 4096;

// Columns whose rows are fetched ahead of a block's blend: past a few, a
// block's rows no longer fit in the lines that a prefetch can usefully hold.
constexpr std::int64_t prefetched_columns = 8;

// Rows that a block's segments may spread over and still be left to the
// caches: queries in order, or close together, need no fetching and no pairs.
constexpr std::int32_t unfetched_spread = 512;

// A pair table is written once per call, two values per segment and column,
// and then saves each query a cache line per column (8 columns at n = 1000,
// random queries: about 20% faster when it came in): it is filled only with
// at least one query for every four values of the table.
constexpr std::int64_t values_per_query_for_pairs = 4;

}  // namespace tuning
}  // namespace blend
