// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The module's two borrowed tables: fixed blocks of static storage that a
// call borrows for its length, from the stage that uses it (search_plan.hpp,
// many_columns.hpp). The bracket table lets a search with many
// edges and many queries use brackets finer than a table on the stack
// allows; the pair table lets a table of many columns be blended from its
// rows instead of its columns. Nothing is allocated, ever. One call holds a
// table at a time; a call made while another holds it (from a second thread)
// gets nullptr and does without, which changes its speed but never a result.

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

// Room for a value table rearranged by rows, its values in pairs: for the
// left edge k of every segment and every column c, y(k, c) and y(k + 1, c)
// side by side, so that the values a query blends from, in every column,
// lie in a few cache lines instead of one line per column.
struct pair_table {
    static constexpr std::int64_t capacity = 1 << 15;  // doubles, 256 KiB in all
    alignas(64) double values[capacity];
};

pair_table* lease_pair_table() noexcept;
void return_pair_table() noexcept;

}  // namespace blend
