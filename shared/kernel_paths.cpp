#include "kernel_paths.hpp"

#include "lanes.hpp"
#include "portability.hpp"

#include <cstring>

namespace interp {

namespace {

bool always() { return true; }

// The one dispatch point: the paths in order of preference, each with the
// processor feature it needs. The first one this processor supports is
// chosen on first use and kept.
const kernel_path paths[] = {
#ifdef BLEND_HAVE_AVX2
    {"AVX2", 4, blend_cpu_has_avx2, blend_uniform_avx2, blend_searched_avx2},
#endif
#if defined(BLEND_PACKED_SSE2)
    {"SSE2", 2, always, blend_uniform_sse2, blend_searched_sse2},
#elif defined(BLEND_PACKED_NEON)
    {"NEON", 2, always, blend_uniform_neon, blend_searched_neon},
#endif
    // Plain doubles: the only path of a processor without packed doubles,
    // and the reference that the tests hold the others to.
    {"scalar", 2, always, blend_uniform_scalar, blend_searched_scalar},
};

const kernel_path* forced_path = nullptr;

}  // namespace

kernel_path_list kernel_paths() { return {paths, sizeof paths / sizeof paths[0]}; }

const kernel_path& selected_kernel_path()
{
    if (forced_path) return *forced_path;
    static const kernel_path* const chosen = [] {
        for (const kernel_path& p : kernel_paths()) {
            if (p.supported()) return &p;
        }
        return &kernel_paths().back();  // scalar: runs everywhere
    }();
    return *chosen;
}

void force_kernel_path(const kernel_path* path) { forced_path = path; }

const kernel_path* find_kernel_path(const char* name)
{
    for (const kernel_path& p : kernel_paths()) {
        if (std::strcmp(p.name, name) == 0) return &p;
    }
    return nullptr;
}

}  // namespace interp
