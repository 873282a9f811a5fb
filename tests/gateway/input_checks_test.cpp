// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

// The gateways' view of an array's shape: the element count, exact below
// 2^31 and saturated from there on, whatever the factors.

#include "shared/gateway/input_checks.hpp"

#include "host/array.hpp"
#include "host_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr mx_size two_31 = mx_size{1} << 31;

struct count_case {
    std::vector<mx_size> dims;
    mx_size elements;
};

// Just below, at and past 2^31, with factors that divide it and factors that
// do not, in two dimensions and more; no extent too large to multiply.
const count_case counts[] = {
    // below: the exact count
    {{3, 715827882}, 2147483646},
    {{5, 429496729}, 2147483645},
    {{7, 306783378}, 2147483646},
    {{46340, 46341}, 2147441940},
    {{two_31 - 1, 1}, two_31 - 1},
    {{1, two_31 - 1}, two_31 - 1},
    {{1, 1, 3, 715827882}, 2147483646},
    {{3, 1, 715827882, 1}, 2147483646},
    {{2, 3, 357913941}, 2147483646},
    {{65535, 32768}, two_31 - 32768},
    // at: 2^31
    {{two_31, 1}, two_31},
    {{2, two_31 / 2}, two_31},
    {{65536, 32768}, two_31},
    {{2, two_31 / 4, 2}, two_31},
    // past: saturated at 2^31
    {{3, 715827883}, two_31},
    {{46341, 46341}, two_31},
    {{2, 3, 357913942}, two_31},
    {{two_31 + 1, 1}, two_31},
    {{3, two_31}, two_31},
    {{mx_size{1} << 62, mx_size{1} << 62, 4}, two_31},
    {{INT64_MAX, INT64_MAX}, two_31},
    // no element: 0 however large the other extents
    {{0, two_31}, 0},
    {{INT64_MAX, 0, INT64_MAX}, 0},
    {{1, 1}, 1},
};

TEST(ArrayShape, ElementCountIsExactBelowTwoTo31AndSaturatedFromThere)
{
    for (const count_case& c : counts) {
        subhost::array_options options;
        options.backed = 0;
        subhost::array* a = subhost::create_array(c.dims, options);
        const mx_handle handle = subhost::handle_of(a);
        EXPECT_EQ(blend::array_shape(&handle).elements(), c.elements) << blend::test::dims_text(c.dims);
        subhost::destroy_array(a);
    }
}

}  // namespace
