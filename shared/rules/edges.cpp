// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "edges.hpp"

#include "../lanes/element_access.hpp"
#include "../lanes/lanes.hpp"

namespace blend {

namespace {

int sign_of(double d) { return d < 0 ? -1 : 1; }

// Differences x[i] - x[i-1] for i in [from, n), 0-based, one at a time.
bool differences_keep(const double* x, std::int32_t from, std::int32_t n, int direction)
{
    for (std::int32_t i = from; i < n; ++i) {
        if (sign_of(read_element(x, i) - read_element(x, i - 1)) != direction) return false;
    }
    return true;
}

using L = baseline_lanes;

// Falling: not d < 0, which is d >= 0 or NaN, both +1 to the scalar sign.
template <bool Rising>
L::mask wrong_sign(L::vec d)
{
    const L::vec zero = L::broadcast(0.0);
    return Rising ? L::less(d, zero) : L::not_less(d, zero);
}

L::vec differences(const double* x, std::int32_t i)
{
    return L::sub(L::load(x + i), L::load(x + i - 1));
}

// Differences x[i] - x[i-1] for i in [2, n) in the baseline's lanes. A
// failure is looked for once per block: a branch per group would cost more
// than the subtraction it guards; the rest of the block, inside x, changes
// only the time. The bounds compare i with n - block, which cannot overflow
// where i + block would.
template <bool Rising>
bool differences_keep_direction(const double* x, std::int32_t n)
{
    constexpr std::int32_t block = 64;
    static_assert(block % (2 * L::width) == 0, "a block is a whole number of group pairs");
    std::int32_t i = 2;
    for (; i <= n - block; i += block) {
        L::mask wrong0 = L::none();
        L::mask wrong1 = L::none();
        for (std::int32_t j = i; j < i + block; j += 2 * L::width) {
            wrong0 = L::either(wrong0, wrong_sign<Rising>(differences(x, j)));
            wrong1 = L::either(wrong1, wrong_sign<Rising>(differences(x, j + L::width)));
        }
        if (L::any(L::either(wrong0, wrong1))) return false;
    }
    L::mask wrong = L::none();
    for (; i <= n - L::width; i += L::width)
        wrong = L::either(wrong, wrong_sign<Rising>(differences(x, i)));
    if (L::any(wrong)) return false;
    return differences_keep(x, i, n, Rising ? 1 : -1);
}

}  // namespace

bool edges_monotonic(const double* x, std::int32_t n)
{
    const double first = read_element(x, 1) - read_element(x, 0);
    if (first == 0) return false;
    return sign_of(first) > 0 ? differences_keep_direction<true>(x, n)
                              : differences_keep_direction<false>(x, n);
}

}  // namespace blend
