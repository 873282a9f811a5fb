// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The fixture of both methods' suites, which run on every entry of
// kernel_sets(): a later build joins by its entry there. UniformPath runs a
// set's uniform method with the edges ending at a page that cannot be read;
// the search method's SearchPath derives from it.

#include "shared/kernels/kernel_sets.hpp"
#include "guarded_pages.hpp"
#include "method_cases.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace blend {
// Names the path in gtest's output instead of dumping its bytes.
inline void PrintTo(const kernel_set& p, std::ostream* os) { *os << p.name; }
}  // namespace blend

namespace blend::test {

class UniformPath : public ::testing::TestWithParam<blend::kernel_set> {
protected:
    void SetUp() override
    {
        if (!GetParam().supported()) GTEST_SKIP() << GetParam().name << " not supported here";
    }
    void run(const grid_case& g, const std::vector<double>& queries, std::size_t xi_offset,
             std::size_t yi_offset)
    {
        const auto n = static_cast<std::int32_t>(g.x.size());
        const blend::test::doubles_at_page_end x(g.x);
        expect_one_query_results(g, queries, xi_offset, yi_offset, 1,
                                 [&](const double* xi, double* yi, std::int32_t m) {
                                     GetParam().uniform(n, x.data(), m, 1, g.y.data(), xi, yi);
                                 });
    }
};

}  // namespace blend::test
