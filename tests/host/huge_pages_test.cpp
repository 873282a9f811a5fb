// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The range that a large result advises for huge pages: whole 2 MB pages
// inside the buffer, never a byte before or after it.

#include "host/huge_pages.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using huge_pages::advised_range;
constexpr std::uintptr_t MB = std::uintptr_t{1} << 20;
constexpr std::uintptr_t base = std::uintptr_t{0x7f0000000000};  // 2 MB aligned

struct range_case {
    const char* name;
    std::uintptr_t begin;
    std::size_t bytes;
    std::uintptr_t first;
    std::uintptr_t length;
};

constexpr range_case cases[] = {
    // under the threshold: never advised, even when whole pages fit
    {"4 MB less one byte, aligned", base, 4 * MB - 1, 0, 0},
    {"2 MB aligned", base, 2 * MB, 0, 0},
    // aligned start
    {"4 MB aligned", base, 4 * MB, base, 4 * MB},
    {"4 MB and one byte aligned: the last partial page stays out", base, 4 * MB + 1, base, 4 * MB},
    {"6 MB less one byte aligned", base, 6 * MB - 1, base, 4 * MB},
    // unaligned start: the first partial page stays out
    {"4 MB from 16 bytes in", base + 16, 4 * MB, base + 2 * MB, 2 * MB},
    {"4 MB from one byte before a page", base + 2 * MB - 1, 4 * MB, base + 2 * MB, 2 * MB},
    {"4 MB from 1 MB in: one whole page", base + 1 * MB, 4 * MB, base + 2 * MB, 2 * MB},
    {"5 MB from 1 MB in: ends exactly on a page", base + 1 * MB, 5 * MB, base + 2 * MB, 4 * MB},
    {"just under 4 MB, unaligned", base + 2 * MB + 16, 4 * MB - 32, 0, 0},
    // large
    {"1 GB from 8 bytes in", base + 8, 1024 * MB, base + 2 * MB, 1022 * MB},
};

TEST(HugePages, AdvisedRangeStaysInsideTheBuffer)
{
    for (const range_case& c : cases) {
        SCOPED_TRACE(c.name);
        const huge_pages::page_range got = advised_range(c.begin, c.bytes);
        EXPECT_EQ(got.first, c.first);
        EXPECT_EQ(got.length, c.length);
        if (got.length != 0) {
            EXPECT_GE(got.first, c.begin);
            EXPECT_LE(got.first + got.length, c.begin + c.bytes);
            EXPECT_EQ(got.first % huge_pages::huge_page_size, 0u);
            EXPECT_EQ(got.length % huge_pages::huge_page_size, 0u);
        }
    }
}

}  // namespace
