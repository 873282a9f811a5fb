// Both methods with four queries per packed operation. This file alone is
// built with -mavx2 (and without fma); it runs only where the processor has
// AVX2, as kernel_paths() checks before choosing it. Everything it
// instantiates is a template over avx2_lanes, so no copy of a routine that
// the baseline shares can come from here.

#include "blend_batch.hpp"
#include "kernel_paths.hpp"
#include "lanes_avx2.hpp"
#include "pair_schedule.hpp"

namespace interp {

void blend_uniform_avx2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi)
{
    blend_uniform_table<avx2_lanes>(n, x, m, columns, y, xi, yi);
}

void blend_searched_avx2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi)
{
    blend_searched<avx2_lanes>(n, x, m, columns, y, xi, yi);
}

}  // namespace interp
