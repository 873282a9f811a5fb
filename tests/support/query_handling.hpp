// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// How a schedule of one column (shared/kernels/group_schedule.hpp) handles each query,
// as the letters of the worked schedules: L alone in the lead-in, G in a
// group, T alone after the last group, S alone because the call has no group.

#include "shared/kernels/group_schedule.hpp"

#include <cstdint>
#include <string>

namespace blend::test {

inline char handling_of(const blend::query_schedule& s, std::int32_t j)
{
    if (!s.grouped) return 'S';
    if (j < s.lead) return 'L';
    if (j < s.group_end) return 'G';
    return 'T';
}

// The letters of queries 1..m.
inline std::string handling_planned(const blend::query_schedule& s, std::int32_t m)
{
    std::string h;
    for (std::int32_t j = 0; j < m; ++j) h += handling_of(s, j);
    return h;
}

}  // namespace blend::test
