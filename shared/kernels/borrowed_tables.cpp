// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "borrowed_tables.hpp"

#include <atomic>

namespace blend {

namespace {

bracket_table table;
std::atomic_flag held = ATOMIC_FLAG_INIT;

pair_table pairs;
std::atomic_flag pairs_held = ATOMIC_FLAG_INIT;

}  // namespace

bracket_table* lease_bracket_table() noexcept
{
    // The flag's earlier state decides: false means this very call has just set it, leaving no gap
    // between checking and claiming.
    return held.test_and_set(std::memory_order_acquire) ? nullptr : &table;
}

// Release pairs with the lease's acquire, so the next holder overwrites the table only after this
// call's last access.
void return_bracket_table() noexcept { held.clear(std::memory_order_release); }

pair_table* lease_pair_table() noexcept
{
    return pairs_held.test_and_set(std::memory_order_acquire) ? nullptr : &pairs;
}

// Call only after a successful lease: clearing another call's flag would let two calls fill the
// same pairs.
void return_pair_table() noexcept { pairs_held.clear(std::memory_order_release); }

}  // namespace blend
