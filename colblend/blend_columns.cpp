#include "blend_columns.hpp"

#include "../shared/locate.hpp"
#include "../shared/locate_batch.hpp"

namespace interp {

namespace {

// Writes query i's blends into every column; columns lie n apart in y and m
// apart in yi.
inline void blend_row(std::int32_t k, double w, std::int64_t columns, std::int64_t n,
                      std::int64_t m, const double* y, double* yi)
{
    const double* left = y + (k - 1);
    const std::int64_t pairs = columns / 2;
    for (std::int64_t j = 0; j < pairs; ++j) {
        const std::int64_t c = 2 * j;
        yi[c * m] = blend(left[c * n], left[c * n + 1], w);
        yi[(c + 1) * m] = blend(left[(c + 1) * n], left[(c + 1) * n + 1], w);
    }
    if (columns % 2 != 0) {
        const std::int64_t c = columns - 1;
        yi[c * m] = blend(left[c * n], left[c * n + 1], w);
    }
}

void search_columns(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                    const double* y, const double* xi, double* yi)
{
    // Queries are located a batch at a time so that the bisections' loads
    // overlap; the blends then go query by query, in order.
    constexpr int B = batch_search::width;
    const batch_search search(x, n, m);
    std::int32_t i = 0;
    for (; m - i >= B; i += B) {
        std::int32_t pos[B];
        search.locate<B>(xi + i, pos);
        for (int j = 0; j < B; ++j) {
            const double q = xi[i + j];
            const std::int32_t k = clamp_segment(pos[j], n);
            blend_row(k, segment_weight(x, k, q), columns, n, m, y, yi + i + j);
        }
    }
    for (; i < m; ++i) {
        const double q = xi[i];
        const std::int32_t k = clamp_segment(search.locate_one(q), n);
        blend_row(k, segment_weight(x, k, q), columns, n, m, y, yi + i);
    }
}

void uniform_columns(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                     const double* y, const double* xi, double* yi)
{
    const uniform_grid grid(x, n);
    for (std::int32_t i = 0; i < m; ++i) {
        const double q = xi[i];
        const std::int32_t k = grid.segment(q);
        blend_row(k, segment_weight(x, k, q), columns, n, m, y, yi + i);
    }
}

}  // namespace

void blend_columns(std::int32_t n, const double* x, std::int32_t m, std::int32_t d2,
                   std::int32_t d3, const double* y, const double* xi, double* yi,
                   std::int32_t method)
{
    if (m <= 0 || d2 <= 0 || d3 <= 0) return;
    const std::int64_t columns = std::int64_t{d2} * d3;
    if (method == 1) {
        uniform_columns(n, x, m, columns, y, xi, yi);
    } else {
        search_columns(n, x, m, columns, y, xi, yi);
    }
}

}  // namespace interp
