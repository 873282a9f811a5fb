// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Every operation of every lane type (lanes.hpp) held to its scalar rule,
// from one table of cases with NaN, signed zeros and infinities in every
// lane: scalar_pair_lanes in every build, sse2_lanes, avx2_lanes and avx512_lanes
// on x86-64 (the wider two where the processor has them), neon_lanes on arm64. The kernels'
// bits rest on these meanings, above all max and min (a NaN or an equal
// first operand gives the second), not_less (true where either is NaN) and
// the ordered compares.

#include "shared/lanes/lanes.hpp"
#include "shared/lanes/lanes_scalar.hpp"
#include "shared/lanes/portability.hpp"
#include "float_check.hpp"
#include "lanes_cases.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace blend::test {
#if defined(BLEND_PACKED_SSE2) && defined(BLEND_TEST_WIDE_LANES)
void run_avx2_lanes(lane_results& r);
void run_avx512_lanes(lane_results& r);
#endif
}  // namespace blend::test

namespace {

using blend::test::lane_case;
using blend::test::lane_cases;
using blend::test::lane_case_count;
using blend::test::lane_results;
using blend::test::max_width;

double flag(bool b) { return b ? 1.0 : 0.0; }

// The scalar rule of each operation, and the lane's result.
void check_arithmetic(const lane_results& r)
{
    for (int s = 0; s < lane_case_count; ++s) {
        for (int j = 0; j < r.width; ++j) {
            const lane_case& c = lane_cases[(s + j) % lane_case_count];
            const int at = s * max_width + j;
            const double a = c.a, b = c.b;
            SCOPED_TRACE(std::string(c.name) + ", lane " + std::to_string(j));
            EXPECT_SAME_DOUBLE(r.add[at], a + b);
            EXPECT_SAME_DOUBLE(r.sub[at], a - b);
            EXPECT_SAME_DOUBLE(r.mul[at], a * b);
            EXPECT_SAME_DOUBLE(r.div[at], a / b);
            EXPECT_SAME_DOUBLE(r.max[at], a > b ? a : b);
            EXPECT_SAME_DOUBLE(r.min[at], a < b ? a : b);
            EXPECT_SAME_DOUBLE(r.load[at], a);
            EXPECT_SAME_DOUBLE(r.load_aligned[at], a);
            EXPECT_SAME_DOUBLE(r.store_lanes[at], a);
            EXPECT_SAME_DOUBLE(r.broadcast[at], lane_cases[s].a);
            EXPECT_EQ(r.less[at], flag(a < b));
            EXPECT_EQ(r.less_equal[at], flag(a <= b));
            EXPECT_EQ(r.not_less[at], flag(!(a < b)));
            EXPECT_EQ(r.unordered[at], flag(a != a || b != b));
            EXPECT_EQ(r.either[at], flag(a < b || a != a || b != b));
            EXPECT_EQ(r.none[at], 0.0);
            EXPECT_SAME_DOUBLE(r.select[at], a < b ? a : b);
        }
        bool some = false;
        for (int j = 0; j < r.width; ++j) {
            const lane_case& c = lane_cases[(s + j) % lane_case_count];
            some = some || c.a < c.b;
        }
        EXPECT_EQ(r.any_less[s], some) << "start " << s;
        EXPECT_FALSE(r.any_none[s]) << "start " << s;
    }
}

void check_conversion_and_memory(const lane_results& r)
{
    for (int s = 0; s < blend::test::truncated_count; ++s) {
        for (int j = 0; j < r.width; ++j) {
            const double v = blend::test::truncated_values[(s + j) % blend::test::truncated_count];
            EXPECT_EQ(r.truncated[s * max_width + j], static_cast<std::int32_t>(v))
                << "truncate " << blend::test::hex(v) << ", lane " << j;
        }
    }
    for (int s = 0; s < blend::test::lane_index_count; ++s) {
        for (int j = 0; j < r.width; ++j) {
            const std::int32_t i = blend::test::lane_indices[(s + j) % blend::test::lane_index_count];
            const int at = s * max_width + j;
            SCOPED_TRACE("index " + std::to_string(i) + ", lane " + std::to_string(j));
            EXPECT_SAME_DOUBLE(r.left[at], blend::test::base_value(i));
            EXPECT_SAME_DOUBLE(r.right[at], blend::test::base_value(i + 1));
            EXPECT_SAME_DOUBLE(r.left_at[at], blend::test::base_value(i));
            EXPECT_SAME_DOUBLE(r.right_at[at], blend::test::base_value(i + 1));
            EXPECT_SAME_DOUBLE(r.first[at], blend::test::base_value(2 * i));
            EXPECT_SAME_DOUBLE(r.second[at], blend::test::base_value(2 * i + 1));
            EXPECT_SAME_DOUBLE(r.gathered[at], blend::test::base_value(i));
        }
    }
}

void check(const lane_results& r, int width)
{
    EXPECT_EQ(r.width, width);
    check_arithmetic(r);
    check_conversion_and_memory(r);
}

template <class L>
void check_lane_type()
{
    const auto r = std::make_unique<lane_results>();
    blend::test::run_lanes<L>(*r);
    check(*r, L::width);
}

TEST(Lanes, Scalar) { check_lane_type<blend::scalar_pair_lanes>(); }

#if defined(BLEND_PACKED_SSE2)
TEST(Lanes, SSE2) { check_lane_type<blend::sse2_lanes>(); }
#endif

#if defined(BLEND_PACKED_NEON)
TEST(Lanes, NEON) { check_lane_type<blend::neon_lanes>(); }
#endif

#if defined(BLEND_PACKED_SSE2) && defined(BLEND_TEST_WIDE_LANES)
TEST(Lanes, AVX2)
{
    if (!blend::blend_cpu_has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
    const auto r = std::make_unique<lane_results>();
    blend::test::run_avx2_lanes(*r);
    check(*r, 4);
}

TEST(Lanes, AVX512)
{
    if (!blend::blend_cpu_has_avx512())
        GTEST_SKIP() << "not run: no AVX-512 here (processor or system)";
    const auto r = std::make_unique<lane_results>();
    blend::test::run_avx512_lanes(*r);
    check(*r, 8);
}
#endif

}  // namespace
