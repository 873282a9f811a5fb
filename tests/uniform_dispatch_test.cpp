// The one dispatch point of both modules' kernels: the list of paths, the
// automatic choice, and the override that tests and benchmarks use; and the
// schedule that a 4-lane path follows.

#include "colblend/blend_columns.hpp"
#include "shared/kernel_paths.hpp"
#include "shared/lanes.hpp"
#include "shared/pair_schedule.hpp"
#include "shared/portability.hpp"
#include "vecblend/blend_vector.hpp"
#include "vecblend_test_support.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using blendtest::placed_doubles;
using interp::kernel_path;

// Restores the automatic choice whatever a test forced.
class UniformDispatch : public ::testing::Test {
protected:
    void TearDown() override { interp::force_kernel_path(nullptr); }
};

int uniform_calls = 0;
int search_calls = 0;

void counting_uniform(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                      const double* y, const double* xi, double* yi)
{
    ++uniform_calls;
    interp::blend_uniform_scalar(n, x, m, columns, y, xi, yi);
}

void counting_search(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                     const double* y, const double* xi, double* yi)
{
    ++search_calls;
    interp::blend_searched_scalar(n, x, m, columns, y, xi, yi);
}

bool always() { return true; }

TEST_F(UniformDispatch, AutomaticChoiceIsTheFirstSupportedPath)
{
    const kernel_path* first = nullptr;
    for (const kernel_path& p : interp::kernel_paths()) {
        if (!first && p.supported()) first = &p;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&interp::selected_kernel_path(), first) << interp::selected_kernel_path().name;
    // The scalar path is always built, last, and runs everywhere.
    EXPECT_STREQ(interp::kernel_paths().back().name, "scalar");
#if defined(BLEND_PACKED_SSE2)
    if (blend_cpu_has_avx2()) {
        EXPECT_STREQ(interp::selected_kernel_path().name, "AVX2");
    }
#endif
}

// The override reaches both modules' kernels, not only the query: a forced
// path that counts its calls runs each method's kernel for that method alone.
TEST_F(UniformDispatch, ForcedPathIsTheOneBothKernelsRun)
{
    const kernel_path counting{"counting", 2, always, counting_uniform, counting_search};
    interp::force_kernel_path(&counting);
    EXPECT_EQ(&interp::selected_kernel_path(), &counting);

    const double x[] = {0, 1, 2, 3};
    const double y[] = {5, 6, 8, 11};
    alignas(16) const double xi[] = {0.5, 1.5, 2.5, 4};
    alignas(16) double yi[4] = {};
    uniform_calls = 0;
    search_calls = 0;
    interp::blend_vector(4, x, 4, y, xi, yi, 1);
    EXPECT_EQ(uniform_calls, 1);
    EXPECT_EQ(yi[1], 7.0);
    interp::blend_vector(4, x, 4, y, xi, yi, 0);
    EXPECT_EQ(search_calls, 1);
    interp::blend_columns(4, x, 4, 1, 1, y, xi, yi, 1);
    interp::blend_columns(4, x, 4, 1, 1, y, xi, yi, 2);
    EXPECT_EQ(uniform_calls, 2);
    EXPECT_EQ(search_calls, 2);

    interp::force_kernel_path(nullptr);
    EXPECT_NE(&interp::selected_kernel_path(), &counting);
    interp::blend_vector(4, x, 4, y, xi, yi, 1);
    interp::blend_columns(4, x, 4, 1, 1, y, xi, yi, 0);
    EXPECT_EQ(uniform_calls, 2);
    EXPECT_EQ(search_calls, 2);
}

TEST_F(UniformDispatch, EveryBuiltPathCanBeForcedByName)
{
    for (const kernel_path& p : interp::kernel_paths()) {
        EXPECT_EQ(interp::find_kernel_path(p.name), &p);
        if (!p.supported()) continue;
        interp::force_kernel_path(&p);
        EXPECT_STREQ(interp::selected_kernel_path().name, p.name);
    }
    EXPECT_EQ(interp::find_kernel_path("none"), nullptr);
    // The packed baseline of this processor and no other; with the scalar
    // fallback (asked for, or on a processor without one) nothing else.
    const bool sse2 = interp::find_kernel_path("SSE2") != nullptr;
    const bool neon = interp::find_kernel_path("NEON") != nullptr;
#if defined(BLEND_PACKED_SSE2)
    EXPECT_NE(interp::find_kernel_path("AVX2"), nullptr);
    EXPECT_TRUE(sse2 && !neon);
#elif defined(BLEND_PACKED_NEON)
    EXPECT_TRUE(neon && !sse2);
    EXPECT_EQ(interp::find_kernel_path("AVX2"), nullptr);
#else
    EXPECT_FALSE(sse2 || neon);
    EXPECT_EQ(interp::kernel_paths().size(), 1u);
#endif
    EXPECT_NE(interp::find_kernel_path("scalar"), nullptr);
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
