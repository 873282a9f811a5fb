#pragma once
// The module's one large bracket table: a fixed block of static storage that
// a search with many edges and many queries borrows for the length of one
// call, so that its brackets can be finer than a table on the stack allows.
// Nothing is allocated, ever. One call holds it at a time; a call made while
// another holds it (from a second thread) gets nullptr and uses its own
// smaller table, which changes its speed but never a position.

#include <cstdint>

namespace interp {

struct bracket_table {
    static constexpr std::int32_t buckets = 131072;  // 2 MiB in all
    double brackets[2 * (buckets + 1)];
};

// The table, or nullptr while another call holds it. Every table leased is
// handed back with return_bracket_table before the call returns.
bracket_table* lease_bracket_table() noexcept;
void return_bracket_table() noexcept;

}  // namespace interp
