// Both methods with plain doubles, two lanes at a time: the path of any
// processor without a packed one, and in every build the reference path that
// the tests hold the packed ones to.

#include "blend_batch.hpp"
#include "kernel_paths.hpp"
#include "lanes_scalar.hpp"
#include "pair_schedule.hpp"

namespace interp {

void blend_uniform_scalar(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                          const double* y, const double* xi, double* yi)
{
    blend_uniform_table<scalar_lanes>(n, x, m, columns, y, xi, yi);
}

void blend_searched_scalar(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                           const double* y, const double* xi, double* yi)
{
    blend_searched<scalar_lanes>(n, x, m, columns, y, xi, yi);
}

}  // namespace interp
