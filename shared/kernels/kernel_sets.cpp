// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The baseline's kernel sets (plain doubles, and SSE2 or NEON where the
// baseline has them: lanes.hpp) and the dispatch table. This unit is built
// with the baseline's flags only; the wide sets come from their own units.

#include "kernel_sets.hpp"

#include "../lanes/lanes.hpp"
#include "../lanes/lanes_scalar.hpp"
#include "../lanes/portability.hpp"
#include "search_method.hpp"
#include "uniform_method.hpp"

#include <atomic>
#include <cstring>

namespace blend {

// The wide sets' methods, instantiated in kernels_avx2.cpp and kernels_avx512.cpp.
#ifdef BLEND_HAVE_AVX512
namespace avx512 {
struct avx512_lanes;
template <class Lanes> table_method uniform_method;
template <class Lanes> table_method search_method;
}  // namespace avx512
#endif
#ifdef BLEND_HAVE_AVX2
namespace avx2 {
struct avx2_lanes;
template <class Lanes> table_method uniform_method;
template <class Lanes> table_method search_method;
}  // namespace avx2
#endif

namespace {

// The one dispatch point, in order of preference.
const kernel_set sets[] = {
#ifdef BLEND_HAVE_AVX512
    {"AVX512", 8, cpu_feature::avx512, avx512::uniform_method<avx512::avx512_lanes>,
     avx512::search_method<avx512::avx512_lanes>},
#endif
#ifdef BLEND_HAVE_AVX2
    {"AVX2", 4, cpu_feature::avx2, avx2::uniform_method<avx2::avx2_lanes>,
     avx2::search_method<avx2::avx2_lanes>},
#endif
#if defined(BLEND_PACKED_SSE2)
    {"SSE2", 2, cpu_feature::none, uniform_method<sse2_lanes>, search_method<sse2_lanes>},
#elif defined(BLEND_PACKED_NEON)
    {"NEON", 2, cpu_feature::none, uniform_method<neon_lanes>, search_method<neon_lanes>},
#endif
    // Runs everywhere; the reference that the tests hold the others to.
    {"scalar", scalar_pair_lanes::width, cpu_feature::none, uniform_method<scalar_pair_lanes>,
     search_method<scalar_pair_lanes>},
};

std::atomic<const kernel_set*> forced_set{nullptr};

}  // namespace

bool kernel_set::supported() const
{
    switch (needs) {
    case cpu_feature::none:
        return true;
    case cpu_feature::avx2:
        return blend_cpu_has_avx2();
    case cpu_feature::avx512:
        return blend_cpu_has_avx512();
    }
    return false;
}

kernel_set_list kernel_sets() { return {sets, sizeof sets / sizeof sets[0]}; }

const kernel_set& selected_kernel_set()
{
    if (const kernel_set* s = forced_set.load(std::memory_order_acquire)) return *s;
    static const kernel_set* const chosen = [] {
        for (const kernel_set& s : kernel_sets()) {
            if (s.supported()) return &s;
        }
        return &kernel_sets().back();
    }();
    return *chosen;
}

const kernel_set* find_kernel_set(const char* name)
{
    for (const kernel_set& s : kernel_sets()) {
        if (std::strcmp(s.name, name) == 0) return &s;
    }
    return nullptr;
}

forced_kernel_set::forced_kernel_set(const kernel_set& set) : forced_(false)
{
    if (!set.supported()) return;
    const kernel_set* none = nullptr;
    forced_ = forced_set.compare_exchange_strong(none, &set, std::memory_order_acq_rel);
}

forced_kernel_set::~forced_kernel_set()
{
    if (forced_) forced_set.store(nullptr, std::memory_order_release);
}

}  // namespace blend
