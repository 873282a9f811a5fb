// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The one dispatch point of both modules' kernels: the table of kernel
// sets, the automatic choice, and the override that tests and benchmarks use.
//
// BLEND_EXPECTED_PATH, when set in the test's environment, names the path
// that the automatic choice must make on this processor: the run under an
// emulated processor without AVX2 sets it to SSE2. BLEND_EXPECTED_FEATURES,
// when set, lists the features that the processor-feature query must report
// there, separated by blanks ("avx2", "avx512"; empty for none). (The test
// reads them; the modules read no environment.)

#include "colblend/blend_columns.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "shared/lanes/lanes.hpp"
#include "shared/lanes/portability.hpp"
#include "vecblend/blend_vector.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using blend::kernel_set;

int uniform_calls = 0;
int search_calls = 0;

void counting_uniform(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                      const double* y, const double* xi, double* yi)
{
    ++uniform_calls;
    blend::find_kernel_set("scalar")->uniform(n, x, m, columns, y, xi, yi);
}

void counting_search(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                     const double* y, const double* xi, double* yi)
{
    ++search_calls;
    blend::find_kernel_set("scalar")->search(n, x, m, columns, y, xi, yi);
}

TEST(KernelSets, AutomaticChoiceIsTheFirstSupportedPath)
{
    const kernel_set* first = nullptr;
    for (const kernel_set& p : blend::kernel_sets()) {
        if (!first && p.supported()) first = &p;
    }
    ASSERT_NE(first, nullptr);
    const kernel_set& chosen = blend::selected_kernel_set();
    EXPECT_EQ(&chosen, first) << chosen.name;
    // The scalar path is always built, last, and runs everywhere.
    EXPECT_STREQ(blend::kernel_sets().back().name, "scalar");
#if defined(BLEND_PACKED_SSE2)
    const char* widest = blend::blend_cpu_has_avx512() ? "AVX512"
                         : blend::blend_cpu_has_avx2()  ? "AVX2"
                                                         : "SSE2";
    EXPECT_STREQ(chosen.name, widest);
#endif
    if (const char* expected = std::getenv("BLEND_EXPECTED_PATH")) {
        EXPECT_STREQ(chosen.name, expected);
    }
}

// The query itself, on whatever processor runs the test: each answer as the
// emulated processor is known to have it, where the run names one, and the
// same as the compiler's own query where it has one (__builtin_cpu_supports
// asks the same registers from the compiler's runtime library).
TEST(KernelSets, FeatureQueryAnswersAsTheProcessor)
{
    const blend::cpu_features f = blend::blend_cpu_features();
    std::printf("feature query: avx2 %s, avx512 %s\n", f.avx2 ? "yes" : "no", f.avx512 ? "yes" : "no");
    EXPECT_EQ(blend::blend_cpu_has_avx2(), f.avx2);
    EXPECT_EQ(blend::blend_cpu_has_avx512(), f.avx512);
    EXPECT_TRUE(f.avx2 || !f.avx512) << "AVX-512 without AVX2";
#if BLEND_GNU_COMPATIBLE && BLEND_X86
    EXPECT_EQ(f.avx2, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(f.avx512, __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd") &&
                            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512vl"));
#endif
#if !BLEND_HAS_FEATURE_QUERY
    EXPECT_FALSE(f.avx2 || f.avx512);
#endif
    if (const char* expected = std::getenv("BLEND_EXPECTED_FEATURES")) {
        const std::string words = " " + std::string(expected) + " ";
        EXPECT_EQ(f.avx2, words.find(" avx2 ") != std::string::npos) << "expected: " << expected;
        EXPECT_EQ(f.avx512, words.find(" avx512 ") != std::string::npos) << "expected: " << expected;
    }
}

// The override reaches both modules' kernels, not only the query: a forced
// path that counts its calls runs each method's kernel for that method alone,
// and its end restores the automatic choice.
TEST(KernelSets, ForcedPathIsTheOneBothKernelsRun)
{
    const kernel_set counting{"counting", 2, blend::cpu_feature::none, counting_uniform,
                               counting_search};
    const double x[] = {0, 1, 2, 3};
    const double y[] = {5, 6, 8, 11};
    alignas(16) const double xi[] = {0.5, 1.5, 2.5, 4};
    alignas(16) double yi[4] = {};
    const kernel_set& automatic = blend::selected_kernel_set();
    uniform_calls = 0;
    search_calls = 0;
    {
        const blend::forced_kernel_set forced(counting);
        ASSERT_TRUE(forced.forced());
        EXPECT_EQ(&blend::selected_kernel_set(), &counting);
        // One override at a time: a second one forces nothing, and its end
        // leaves the first one forced.
        {
            const blend::forced_kernel_set second(blend::kernel_sets().back());
            EXPECT_FALSE(second.forced());
            EXPECT_EQ(&blend::selected_kernel_set(), &counting);
        }
        EXPECT_EQ(&blend::selected_kernel_set(), &counting);

        blend::blend_vector(4, x, 4, y, xi, yi, 1);
        EXPECT_EQ(uniform_calls, 1);
        EXPECT_EQ(yi[1], 7.0);
        blend::blend_vector(4, x, 4, y, xi, yi, 0);
        EXPECT_EQ(search_calls, 1);
        blend::blend_columns(4, x, 4, 1, 1, y, xi, yi, 1);
        blend::blend_columns(4, x, 4, 1, 1, y, xi, yi, 2);
        EXPECT_EQ(uniform_calls, 2);
        EXPECT_EQ(search_calls, 2);
    }
    EXPECT_EQ(&blend::selected_kernel_set(), &automatic);
    blend::blend_vector(4, x, 4, y, xi, yi, 1);
    blend::blend_columns(4, x, 4, 1, 1, y, xi, yi, 0);
    EXPECT_EQ(uniform_calls, 2);
    EXPECT_EQ(search_calls, 2);
}

// Every supported path can be named and forced; one that this processor
// lacks is refused, as running it would stop the call.
TEST(KernelSets, EveryBuiltPathCanBeForcedByName)
{
    for (const kernel_set& p : blend::kernel_sets()) {
        EXPECT_EQ(blend::find_kernel_set(p.name), &p);
        const blend::forced_kernel_set forced(p);
        EXPECT_EQ(forced.forced(), p.supported()) << p.name;
        if (forced.forced()) {
            EXPECT_STREQ(blend::selected_kernel_set().name, p.name);
        }
    }
    // Only the whole name finds a path, not its beginning or more.
    for (const char* name : {"none", "SSE", "sc", "AVX", "scalar2", ""}) {
        EXPECT_EQ(blend::find_kernel_set(name), nullptr) << "'" << name << "'";
    }
    // The packed baseline of this processor and no other; with the scalar
    // fallback (asked for, or on a processor without one) nothing else.
    const bool sse2 = blend::find_kernel_set("SSE2") != nullptr;
    const bool neon = blend::find_kernel_set("NEON") != nullptr;
#if defined(BLEND_PACKED_SSE2)
    EXPECT_NE(blend::find_kernel_set("AVX2"), nullptr);
    EXPECT_NE(blend::find_kernel_set("AVX512"), nullptr);
    EXPECT_TRUE(sse2 && !neon);
#elif defined(BLEND_PACKED_NEON)
    EXPECT_TRUE(neon && !sse2);
    EXPECT_EQ(blend::find_kernel_set("AVX2"), nullptr);
    EXPECT_EQ(blend::find_kernel_set("AVX512"), nullptr);
#else
    EXPECT_FALSE(sse2 || neon);
    EXPECT_EQ(blend::kernel_sets().size(), 1u);
#endif
    EXPECT_NE(blend::find_kernel_set("scalar"), nullptr);
}

}  // namespace
