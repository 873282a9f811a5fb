// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The module's two borrowed tables: static storage that a call borrows for
// its length (search_plan.hpp, block_schedule.hpp), so nothing is ever
// allocated. A call made while another holds a table (from a second thread)
// gets nullptr and does without, which changes its speed, never a result.

#include <cstdint>

namespace blend {

struct bracket_table {
    static constexpr std::int32_t buckets = 131072;  // 2 MiB in all
    double brackets[2 * (buckets + 1)];
};

// The table, or nullptr while another call holds it. Every table leased is
// handed back with return_bracket_table before the call returns.
bracket_table* lease_bracket_table() noexcept;
void return_bracket_table() noexcept;

// A value table rearranged in pairs y(k, c), y(k + 1, c), so that the
// values a query blends from in every column lie in a few cache lines
// instead of one per column.
struct pair_table {
    static constexpr std::int64_t capacity = 1 << 15;  // doubles, 256 KiB in all
    alignas(64) double values[capacity];
};

pair_table* lease_pair_table() noexcept;
void return_pair_table() noexcept;

}  // namespace blend
