// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The group schedule of one column: the plan for 2 and 4 lanes, and that
// the 2-lane kernel of the baseline (SSE2, NEON or scalar) follows it. The
// uniform-grid method is instantiated here with lanes that record each
// aligned load and each store of a group, so the handling of every query is
// read off the kernel itself.

#include "shared/lanes/lanes.hpp"
#include "shared/kernels/uniform_method.hpp"
#include "shared/kernels/group_schedule.hpp"
#include "placed_doubles.hpp"
#include "query_handling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using blend::test::handling_planned;
using blend::test::placed_doubles;

struct recording_lanes : blend::baseline_lanes {
    struct store_record {
        const double* at;
        bool aligned;
    };
    inline static std::vector<const double*> loads;
    inline static std::vector<store_record> stores;

    static vec load_aligned(const double* p)
    {
        loads.push_back(p);
        return blend::baseline_lanes::load_aligned(p);
    }
    static void store_aligned(double* p, vec v)
    {
        stores.push_back({p, true});
        blend::baseline_lanes::store_aligned(p, v);
    }
    static void store_lanes(double* p, vec v)
    {
        stores.push_back({p, false});
        blend::baseline_lanes::store_lanes(p, v);
    }
};

// The handling of queries 1..m as the kernel carried it out: G for the queries
// of a recorded load, L before the first, T after the last, S when none.
std::string handling_seen(const double* xi, std::int32_t m)
{
    const auto& loads = recording_lanes::loads;
    std::string h(static_cast<std::size_t>(m), loads.empty() ? 'S' : 'L');
    bool after = false;
    for (std::int32_t j = 0; j < m && !loads.empty(); ++j) {
        bool grouped = false;
        for (const double* p : loads) grouped = grouped || p == xi + j || p + 1 == xi + j;
        if (grouped) {
            h[static_cast<std::size_t>(j)] = 'G';
            after = true;
        } else if (after) {
            h[static_cast<std::size_t>(j)] = 'T';
        }
    }
    return h;
}

struct worked_schedule {
    const char* name;
    std::int32_t m;
    std::size_t xi_offset;  // bytes past a 16-byte boundary
    std::int32_t lead;      // p, or -1 when no group is possible
    const char* handling;
};

constexpr worked_schedule worked_schedules[] = {
    // too short for a group
    {"m 0", 0, 0, -1, ""},
    {"m 1 aligned", 1, 0, -1, "S"},
    {"m 1 8 past", 1, 8, -1, "S"},
    {"m 2 8 past", 2, 8, -1, "SS"},
    // aligned: groups from query 1
    {"m 2 aligned", 2, 0, 0, "GG"},
    {"m 7 aligned", 7, 0, 0, "GGGGGGT"},
    {"m 8 aligned", 8, 0, 0, "GGGGGGGG"},
    // 8 past: query 1 alone, then groups
    {"m 3 8 past", 3, 8, 1, "LGG"},
    {"m 6 8 past", 6, 8, 1, "LGGGGT"},
    {"m 7 8 past", 7, 8, 1, "LGGGGGG"},
    // not 8-byte aligned: every query alone
    {"m 2 4 past", 2, 4, -1, "SS"},
    {"m 7 4 past", 7, 4, -1, "SSSSSSS"},
};

TEST(GroupSchedule, TwoLaneSchedulesAsTheKernelRunsThem)
{
    const double x[] = {0, 1, 2, 3};
    const double y[] = {5, 6, 8, 11};
    for (const worked_schedule& c : worked_schedules) {
        placed_doubles xi(static_cast<std::size_t>(c.m), c.xi_offset);
        placed_doubles yi(static_cast<std::size_t>(c.m), 0);
        for (std::int32_t j = 0; j < c.m; ++j) xi.set(static_cast<std::size_t>(j), 0.25 * j);

        const blend::query_schedule plan = blend::plan_schedule(2, xi.data(), yi.data(), c.m);
        EXPECT_EQ(plan.grouped ? plan.lead : -1, c.lead) << c.name;
        EXPECT_EQ(handling_planned(plan, c.m), c.handling) << c.name;

        recording_lanes::loads.clear();
        recording_lanes::stores.clear();
        blend::uniform_method<recording_lanes>(4, x, c.m, 1, y, xi.data(), yi.data());
        EXPECT_EQ(handling_seen(xi.data(), c.m), c.handling) << c.name << ", kernel";
        for (const double* p : recording_lanes::loads) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << c.name << ": unaligned load";
        }
        // Each group's results go to the group's own places.
        ASSERT_EQ(recording_lanes::stores.size(), recording_lanes::loads.size()) << c.name;
        for (std::size_t i = 0; i < recording_lanes::loads.size(); ++i) {
            EXPECT_EQ(recording_lanes::stores[i].at - yi.data(),
                      recording_lanes::loads[i] - xi.data())
                << c.name;
        }
    }
}

struct store_case {
    const char* name;
    std::size_t xi_offset;
    std::size_t yi_offset;
    bool aligned;  // one 16-byte store per group, else two 8-byte stores
};

constexpr store_case store_cases[] = {
    // the form follows yi(p + 1), not yi(1)
    {"xi 0, yi 0", 0, 0, true},
    {"xi 0, yi 8", 0, 8, false},
    {"xi 8, yi 8", 8, 8, true},
    {"xi 8, yi 0", 8, 0, false},
    // a result vector that is not 8-byte aligned takes two stores
    {"xi 0, yi 4", 0, 4, false},
    {"xi 8, yi 4", 8, 4, false},
};

TEST(GroupSchedule, StoreFormIsChosenOncePerCallFromTheFirstGroupsResult)
{
    const double x[] = {0, 1, 2, 3};
    const double y[] = {5, 6, 8, 11};
    constexpr std::int32_t m = 9;
    for (const store_case& c : store_cases) {
        placed_doubles xi(m, c.xi_offset);
        placed_doubles yi(m, c.yi_offset);
        for (std::int32_t j = 0; j < m; ++j) xi.set(static_cast<std::size_t>(j), 0.3 * j);
        EXPECT_EQ(blend::plan_schedule(2, xi.data(), yi.data(), m).aligned_store, c.aligned) << c.name;

        recording_lanes::loads.clear();
        recording_lanes::stores.clear();
        blend::uniform_method<recording_lanes>(4, x, m, 1, y, xi.data(), yi.data());
        ASSERT_EQ(recording_lanes::stores.size(), 4u) << c.name;
        for (const auto& s : recording_lanes::stores) {
            EXPECT_EQ(s.aligned, c.aligned) << c.name;
            if (s.aligned) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.at) % 16, 0u) << c.name;
            }
        }
    }
}

// The 4-lane schedule: the lead-in brings xi to a 32-byte boundary.
struct wide_schedule {
    const char* name;
    std::int32_t m;
    std::size_t xi_offset;  // bytes past a 32-byte boundary
    std::size_t yi_offset;
    const char* handling;
    bool aligned_store;
};

constexpr wide_schedule wide_schedules[] = {
    // aligned: groups from query 1
    {"m 4 aligned", 4, 0, 0, "GGGG", true},
    {"m 9 aligned", 9, 0, 0, "GGGGGGGGT", true},
    // a lead-in of 3, 2 or 1 queries
    {"m 9 8 past", 9, 8, 8, "LLLGGGGTT", true},
    {"m 9 16 past", 9, 16, 16, "LLGGGGTTT", true},
    {"m 9 24 past", 9, 24, 24, "LGGGGGGGG", true},
    // too short for a group after the lead-in
    {"m 4 8 past", 4, 8, 8, "SSSS", false},
    {"m 3 aligned", 3, 0, 0, "SSS", false},
    // the store form follows yi(p + 1)
    {"m 9 yi off", 9, 0, 16, "GGGGGGGGT", false},
    // not 8-byte aligned: every query alone
    {"m 9 4 past", 9, 4, 0, "SSSSSSSSS", false},
};

TEST(GroupSchedule, FourLanesAlignOnThirtyTwoBytes)
{
    for (const wide_schedule& c : wide_schedules) {
        placed_doubles xi(static_cast<std::size_t>(c.m), c.xi_offset);
        placed_doubles yi(static_cast<std::size_t>(c.m), c.yi_offset);
        const blend::query_schedule s = blend::plan_schedule(4, xi.data(), yi.data(), c.m);
        EXPECT_EQ(handling_planned(s, c.m), c.handling) << c.name;
        EXPECT_EQ(s.grouped && s.aligned_store, c.aligned_store) << c.name;
    }
}

}  // namespace
