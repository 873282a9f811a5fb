// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Counts heap allocations made anywhere in the process (the test, the host and
// every loaded module) while counting is on. In a plain build the test
// executable itself defines malloc and its relatives, which every library
// reaches before the C library's; under AddressSanitizer, whose allocator
// must stay in place, the sanitizer's allocation hook does the counting.

#include <cstddef>

namespace blend::test {

void start_counting();
// The allocations since start_counting().
std::size_t stop_counting();

}  // namespace blend::test
