// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// A bracket or grid locator held to the one-query rule, query by query and
// lane by lane: the locator tests and the grid check of the search's plan
// both use it.

#include "shared/kernels/grid_guess.hpp"
#include "shared/kernels/search_method.hpp"
#include "shared/kernels/tuning.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/rules/one_query.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace blend::test {

// The doubles in hexadecimal, for the failure messages.
inline std::string show(const std::vector<double>& v)
{
    std::string s = "(";
    char buf[40];
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%a", i ? ", " : "", v[i]);
        s += buf;
    }
    return s + ")";
}

// What a grid locator is built from: the edges and their checked grid.
struct grid_plan {
    const double* x;
    std::int32_t n;
    blend::grid_guess grid_index;
    std::uint32_t places;

    grid_plan(const double* edges, std::int32_t count) : x(edges), n(count)
    {
        const bool rising = blend::read_element(x, 0) < blend::read_element(x, n - 1);
        places = grid_index.check(x, n, rising);
    }
    grid_plan(const grid_plan&) = delete;

    const double* edges() const { return x; }
    std::int32_t edge_count() const { return n; }
    double last() const { return blend::read_element(x, n - 1); }
    const blend::grid_guess& grid() const { return grid_index; }
};

// Every query through a bracket locator, in each lane of a group and in the
// queries a block leaves over, against the one-query rule's segment.
template <bool Rising, template <class, bool> class Window = blend::bracket_reader, class Plan>
int compare_brackets_in(const Plan& plan, const std::vector<double>& xv,
                        const std::vector<double>& queries, const std::string& what)
{
    using L = blend::baseline_lanes;
    const blend::bracket_locator<L, Rising, Window<L, Rising>> locator(plan);
    const std::int32_t n = plan.n;
    const std::size_t m = queries.size();
    int mismatches = 0;
    const auto expect = [&](std::int32_t left, double q, const char* where) {
        const std::int32_t expected = blend::search_segment(xv.data(), n, q) - 1;
        if (left != expected && mismatches++ == 0) {
            ADD_FAILURE() << what << " " << where
                          << " x=" << show(xv) << " q=" << show({q}) << ": left edge " << left
                          << ", the one-query rule gives " << expected;
        }
    };
    for (std::size_t start = 0; start < m; ++start) {
        double q[L::width];
        for (int j = 0; j < L::width; ++j) q[j] = queries[(start + j) % m];
        std::int32_t left[L::width];
        L::store_index(left, locator.group(L::load(q)));
        for (int j = 0; j < L::width; ++j) expect(left[j], q[j], "group");
    }
    // A block of a length that leaves queries over.
    const std::int32_t count = std::int32_t(m) - (m > 1 && m % L::width == 0 ? 1 : 0);
    std::vector<std::int32_t> left(m);
    blend::locate_block<L>(locator, queries.data(), count, left.data());
    for (std::int32_t j = 0; j < count; ++j) expect(left[j], queries[j], "block");
    return mismatches;
}

// The grid locator, wherever the grid's check vouches for the edges.
inline int compare_grid(const double* x, const std::vector<double>& xv, const std::vector<double>& queries)
{
    const grid_plan plan(x, std::int32_t(xv.size()));
    if (plan.places == 0) return 0;
    EXPECT_GE(plan.places, 2u);
    EXPECT_LE(plan.places, blend::tuning::grid_places);
    const std::string what = "grid (" + std::to_string(plan.places) + " places)";
    return xv.front() < xv.back()
               ? compare_brackets_in<true, blend::grid_reader>(plan, xv, queries, what)
               : compare_brackets_in<false, blend::grid_reader>(plan, xv, queries, what);
}

}  // namespace blend::test
