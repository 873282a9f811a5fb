#include "edges.hpp"

namespace interp {

namespace {
int sign_of(double d) { return d < 0 ? -1 : 1; }
}  // namespace

bool edges_monotonic(const double* x, std::int32_t n)
{
    const double first = x[1] - x[0];
    if (first == 0) return false;
    const int direction = sign_of(first);
    for (std::int32_t i = 2; i < n; ++i) {
        if (sign_of(x[i] - x[i - 1]) != direction) return false;
    }
    return true;
}

}  // namespace interp
