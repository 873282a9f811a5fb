// The uniform-grid method with two queries per step. Built for the x86-64
// baseline, which always has SSE2.

#include "lanes_sse2.hpp"
#include "pair_schedule.hpp"
#include "uniform_paths.hpp"

namespace interp {

void blend_uniform_sse2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                        const double* xi, double* yi)
{
    blend_uniform<sse2_lanes>(n, x, m, y, xi, yi);
}

}  // namespace interp
