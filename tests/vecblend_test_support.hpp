#pragma once
// What the vector-kernel suites share: doubles placed at a chosen offset from
// a 32-byte boundary, and the one-query rule that every result must equal.

#include "placed_doubles.hpp"
#include "shared/locate.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace blendtest {

// The one-query rule of a method: locate, clamp, weight, blend.
inline double one_query(const std::vector<double>& x, const std::vector<double>& y, double q,
                        std::int32_t method)
{
    const auto n = static_cast<std::int32_t>(x.size());
    const std::int32_t k = method == 1 ? interp::uniform_grid(x.data(), n).segment(q)
                                       : interp::search_segment(x.data(), n, q);
    return interp::blend(y[k - 1], y[k], interp::segment_weight(x.data(), k, q));
}

// Equal bits, or NaN on both sides (which NaN is not part of the contract).
inline bool same_double(double a, double b)
{
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace blendtest
