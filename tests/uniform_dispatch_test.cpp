// The one dispatch point of the uniform-grid method: the list of paths, the
// automatic choice, and the override that tests and benchmarks use; and the
// schedule that a 4-lane path follows.

#include "vecblend/blend_vector.hpp"
#include "vecblend/pair_schedule.hpp"
#include "vecblend/uniform_paths.hpp"
#include "vecblend_test_support.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using blendtest::placed_doubles;
using interp::uniform_path;

// Restores the automatic choice whatever a test forced.
class UniformDispatch : public ::testing::Test {
protected:
    void TearDown() override { interp::force_uniform_path(nullptr); }
};

int counted_calls = 0;

void counting_kernel(std::int32_t n, const double* x, std::int32_t m, const double* y,
                     const double* xi, double* yi)
{
    ++counted_calls;
    interp::blend_uniform_sse2(n, x, m, y, xi, yi);
}

bool always() { return true; }

TEST_F(UniformDispatch, AutomaticChoiceIsTheFirstSupportedPath)
{
    const uniform_path* first = nullptr;
    for (const uniform_path& p : interp::uniform_paths()) {
        if (!first && p.supported()) first = &p;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&interp::selected_uniform_path(), first) << interp::selected_uniform_path().name;
    // The baseline is always built, last, and runs everywhere.
    EXPECT_STREQ(interp::uniform_paths().back().name, "SSE2");
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_STREQ(interp::selected_uniform_path().name, "AVX2");
    }
#endif
}

// The override reaches blend_vector itself, not only the query: a forced
// kernel that counts its calls runs for method 1 and never for the search.
TEST_F(UniformDispatch, ForcedPathIsTheOneBlendVectorRuns)
{
    const uniform_path counting{"counting", 2, always, counting_kernel};
    interp::force_uniform_path(&counting);
    EXPECT_EQ(&interp::selected_uniform_path(), &counting);

    const double x[] = {0, 1, 2, 3};
    const double y[] = {5, 6, 8, 11};
    alignas(16) const double xi[] = {0.5, 1.5, 2.5, 4};
    alignas(16) double yi[4] = {};
    counted_calls = 0;
    interp::blend_vector(4, x, 4, y, xi, yi, 1);
    EXPECT_EQ(counted_calls, 1);
    EXPECT_EQ(yi[1], 7.0);
    interp::blend_vector(4, x, 4, y, xi, yi, 0);
    EXPECT_EQ(counted_calls, 1);

    interp::force_uniform_path(nullptr);
    EXPECT_NE(&interp::selected_uniform_path(), &counting);
    interp::blend_vector(4, x, 4, y, xi, yi, 1);
    EXPECT_EQ(counted_calls, 1);
}

TEST_F(UniformDispatch, EveryBuiltPathCanBeForcedByName)
{
    for (const uniform_path& p : interp::uniform_paths()) {
        EXPECT_EQ(interp::find_uniform_path(p.name), &p);
        if (!p.supported()) continue;
        interp::force_uniform_path(&p);
        EXPECT_STREQ(interp::selected_uniform_path().name, p.name);
    }
    EXPECT_EQ(interp::find_uniform_path("none"), nullptr);
#if defined(__x86_64__)
    EXPECT_NE(interp::find_uniform_path("AVX2"), nullptr);
    EXPECT_NE(interp::find_uniform_path("SSE2"), nullptr);
#endif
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
    {"m 4 aligned", 4, 0, 0, "PPPP", true},
    {"m 9 aligned", 9, 0, 0, "PPPPPPPPT", true},
    // a lead-in of 3, 2 or 1 queries
    {"m 9 8 past", 9, 8, 8, "LLLPPPPTT", true},
    {"m 9 16 past", 9, 16, 16, "LLPPPPTTT", true},
    {"m 9 24 past", 9, 24, 24, "LPPPPPPPP", true},
    // too short for a group after the lead-in
    {"m 4 8 past", 4, 8, 8, "SSSS", false},
    {"m 3 aligned", 3, 0, 0, "SSS", false},
    // the store form follows yi(p + 1)
    {"m 9 yi off", 9, 0, 16, "PPPPPPPPT", false},
    // not 8-byte aligned: every query alone
    {"m 9 4 past", 9, 4, 0, "SSSSSSSSS", false},
};

TEST(WideSchedule, FourLanesAlignOnThirtyTwoBytes)
{
    for (const wide_schedule& c : wide_schedules) {
        placed_doubles xi(static_cast<std::size_t>(c.m), c.xi_offset);
        placed_doubles yi(static_cast<std::size_t>(c.m), c.yi_offset);
        const interp::query_schedule s = interp::plan_schedule(4, xi.data(), yi.data(), c.m);
        std::string h;
        for (std::int32_t j = 0; j < c.m; ++j) h += static_cast<char>(s.handling_of(j));
        EXPECT_EQ(h, c.handling) << c.name;
        EXPECT_EQ(s.grouped && s.aligned_store, c.aligned_store) << c.name;
    }
}

}  // namespace
