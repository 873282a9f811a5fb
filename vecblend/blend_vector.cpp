#include "blend_vector.hpp"

#include "../shared/locate.hpp"
#include "element_access.hpp"
#include "uniform_paths.hpp"

namespace interp {

namespace {

bool always() { return true; }

}  // namespace

// The one dispatch point. A wider path goes in front of SSE2, with a test of
// the processor feature it needs (__builtin_cpu_supports).
const std::vector<uniform_path>& uniform_paths()
{
    static const std::vector<uniform_path> paths{
        {"SSE2", 2, always, blend_uniform_sse2},
    };
    return paths;
}

const uniform_path& selected_uniform_path()
{
    static const uniform_path* const chosen = [] {
        for (const uniform_path& p : uniform_paths()) {
            if (p.supported()) return &p;
        }
        return &uniform_paths().back();  // SSE2: the baseline runs everywhere
    }();
    return *chosen;
}

void blend_vector(std::int32_t n, const double* x, std::int32_t m, const double* y,
                  const double* xi, double* yi, std::int32_t method)
{
    if (m <= 0) return;
    if (method == 1) {
        selected_uniform_path().run(n, x, m, y, xi, yi);
        return;
    }
    for (std::int32_t j = 0; j < m; ++j) {
        const double q = read_element(xi, j);
        const std::int32_t k = search_segment(x, n, q);
        write_element(yi, j, blend(y[k - 1], y[k], segment_weight(x, k, q)));
    }
}

}  // namespace interp
