#include "blend_vector.hpp"

#include "../shared/blend_batch.hpp"
#include "uniform_paths.hpp"

#include <cstring>

namespace interp {

namespace {

bool always() { return true; }

#ifdef VECBLEND_HAVE_AVX2
bool has_avx2() { return __builtin_cpu_supports("avx2"); }
#endif

// The one dispatch point: the paths in order of preference, each with the
// processor feature it needs. The first one this processor supports is
// chosen on first use and kept.
const uniform_path paths[] = {
#ifdef VECBLEND_HAVE_AVX2
    {"AVX2", 4, has_avx2, blend_uniform_avx2},
#endif
    {"SSE2", 2, always, blend_uniform_sse2},
};

const uniform_path* forced_path = nullptr;

}  // namespace

uniform_path_list uniform_paths() { return {paths, sizeof paths / sizeof paths[0]}; }

const uniform_path& selected_uniform_path()
{
    if (forced_path) return *forced_path;
    static const uniform_path* const chosen = [] {
        for (const uniform_path& p : uniform_paths()) {
            if (p.supported()) return &p;
        }
        return &uniform_paths().back();  // SSE2: the baseline runs everywhere
    }();
    return *chosen;
}

void force_uniform_path(const uniform_path* path) { forced_path = path; }

const uniform_path* find_uniform_path(const char* name)
{
    for (const uniform_path& p : uniform_paths()) {
        if (std::strcmp(p.name, name) == 0) return &p;
    }
    return nullptr;
}

void blend_vector(std::int32_t n, const double* x, std::int32_t m, const double* y,
                  const double* xi, double* yi, std::int32_t method)
{
    if (m <= 0) return;
    if (method == 1) {
        selected_uniform_path().run(n, x, m, y, xi, yi);
        return;
    }
    // Located a batch at a time, each query as find_interval would.
    blend_searched(n, x, m, 1, y, xi, yi);
}

}  // namespace interp
