// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The two methods over a value table, written once over a lane type: the
// entry points that each path's translation unit (kernels_<isa>.cpp)
// instantiates, and nothing else. A method picks its locator (locators.hpp;
// the search first makes its plan, search_plan.hpp) and hands it to the
// schedule for one column (one_column.hpp) or for many (many_columns.hpp).
//
// Both take a value table of `columns` columns (column c at y + c*n) and a
// result table of the same columns (column c at yi + c*m), each array at any
// 4-byte boundary. Every result is the double that the one-query rule of
// the method gives for its query and column (any NaN where that rule gives a
// NaN); nothing outside the m*columns results is written, and nothing at all
// when m <= 0. Preconditions: n >= 2, x has passed edges_monotonic, y holds
// n*columns values and yi room for m*columns, apart from every input.

#include "../lanes/isa_namespace.hpp"
#include "locators.hpp"
#include "many_columns.hpp"
#include "one_column.hpp"
#include "../lanes/portability.hpp"
#include "search_plan.hpp"

#include <cstdint>

namespace interp {
inline namespace BLEND_ISA {

namespace methods_detail {

// One column goes through the group schedule when the locator has groups;
// otherwise, and for more columns, a block at a time.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void blend_table(const Locator& locator, std::int32_t n, const double* x,
                                     std::int32_t m, std::int64_t columns, const double* y,
                                     const double* xi, double* yi)
{
    if constexpr (Locator::has_group) {
        if (columns == 1) {
            blend_one_column<Lanes>(locator, x, m, y, xi, yi);
            return;
        }
    }
    blend_many_columns<Lanes>(locator, n, x, m, columns, y, xi, yi);
}

}  // namespace methods_detail

// Method 1: the uniform grid of x(1) and x(2) - x(1).
template <class Lanes>
BLEND_ALWAYS_INLINE void blend_uniform_method(std::int32_t n, const double* x, std::int32_t m,
                                              std::int64_t columns, const double* y,
                                              const double* xi, double* yi)
{
    if (m <= 0) return;
    methods_detail::blend_table<Lanes>(uniform_locator<Lanes>(x, n), n, x, m, columns, y, xi, yi);
}

// Every other method: the search, in the probe order that the call's plan
// chooses.
template <class Lanes>
void blend_search_method(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi)
{
    if (m <= 0) return;
    const search_plan<Lanes> plan(x, n, m);
    if (plan.order() == probe_order::bracketed) {
        if (plan.rising()) {
            methods_detail::blend_table<Lanes>(bracket_locator<Lanes, true>(plan), n, x, m,
                                               columns, y, xi, yi);
        } else {
            methods_detail::blend_table<Lanes>(bracket_locator<Lanes, false>(plan), n, x, m,
                                               columns, y, xi, yi);
        }
        return;
    }
    methods_detail::blend_table<Lanes>(bisection_locator(plan), n, x, m, columns, y, xi, yi);
}

}  // namespace BLEND_ISA
}  // namespace interp
