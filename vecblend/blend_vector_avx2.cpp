// The uniform-grid method with four queries per step. This file alone is
// built with -mavx2 (and without fma); it runs only where the processor has
// AVX2, as uniform_paths() checks before choosing it.

#include "lanes_avx2.hpp"
#include "pair_schedule.hpp"
#include "uniform_paths.hpp"

namespace interp {

void blend_uniform_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                        const double* xi, double* yi)
{
    blend_uniform<avx2_lanes>(n, x, m, y, xi, yi);
}

}  // namespace interp
