// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "kernel_paths.hpp"

#include "../lanes/lanes.hpp"
#include "../lanes/portability.hpp"

#include <atomic>
#include <cstring>

namespace blend {

// Each defined by its own translation unit, kernels_<isa>.cpp.
#ifdef BLEND_HAVE_AVX512
extern const kernel_path avx512_kernel_path;
#endif
#ifdef BLEND_HAVE_AVX2
extern const kernel_path avx2_kernel_path;
#endif
#if defined(BLEND_PACKED_SSE2)
extern const kernel_path sse2_kernel_path;
#elif defined(BLEND_PACKED_NEON)
extern const kernel_path neon_kernel_path;
#endif
extern const kernel_path scalar_kernel_path;

namespace {

// The one dispatch point: the paths in order of preference. The first one
// this processor supports is chosen on first use and kept.
const kernel_path* const paths[] = {
#ifdef BLEND_HAVE_AVX512
    &avx512_kernel_path,
#endif
#ifdef BLEND_HAVE_AVX2
    &avx2_kernel_path,
#endif
#if defined(BLEND_PACKED_SSE2)
    &sse2_kernel_path,
#elif defined(BLEND_PACKED_NEON)
    &neon_kernel_path,
#endif
    // Plain doubles: the only path of a processor without packed doubles,
    // and the reference that the tests hold the others to.
    &scalar_kernel_path,
};

// The path that a forced_kernel_path holds, or nullptr.
std::atomic<const kernel_path*> forced_path{nullptr};

}  // namespace

bool kernel_path::supported() const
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

kernel_path_list kernel_paths() { return {paths, sizeof paths / sizeof paths[0]}; }

const kernel_path& selected_kernel_path()
{
    if (const kernel_path* p = forced_path.load(std::memory_order_acquire)) return *p;
    static const kernel_path* const chosen = [] {
        for (const kernel_path& p : kernel_paths()) {
            if (p.supported()) return &p;
        }
        return &kernel_paths().back();  // scalar: runs everywhere
    }();
    return *chosen;
}

const kernel_path* find_kernel_path(const char* name)
{
    for (const kernel_path& p : kernel_paths()) {
        if (std::strcmp(p.name, name) == 0) return &p;
    }
    return nullptr;
}

forced_kernel_path::forced_kernel_path(const kernel_path& path) : forced_(false)
{
    if (!path.supported()) return;
    const kernel_path* none = nullptr;
    forced_ = forced_path.compare_exchange_strong(none, &path, std::memory_order_acq_rel);
}

forced_kernel_path::~forced_kernel_path()
{
    if (forced_) forced_path.store(nullptr, std::memory_order_release);
}

}  // namespace blend
