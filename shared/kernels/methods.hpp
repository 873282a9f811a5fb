// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The two methods over a value table, written once over a lane type: the
// entry points that each path's translation unit (kernels_<isa>.cpp)
// instantiates, and nothing else. A method picks its locator (locators.hpp;
// the search first makes its plan, search_plan.hpp) and hands it to the
// schedule for one column (one_column.hpp) or for many (many_columns.hpp).
//
// Each method is a table_kernel and keeps its contract (kernel_paths.hpp);
// interpolate() below is the one place that turns away a call with nothing
// to do, so every stage under it has at least one query and one column.

#include "../lanes/isa_namespace.hpp"
#include "locators.hpp"
#include "many_columns.hpp"
#include "one_column.hpp"
#include "../lanes/portability.hpp"
#include "search_plan.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

namespace methods_detail {

// One column goes through the group schedule when the locator has groups;
// otherwise, and for more columns, a block at a time.
template <class Lanes, class Locator>
BLEND_ALWAYS_INLINE void interpolate_table(const Locator& locator, std::int32_t n,
                                           const double* x, std::int32_t m, std::int64_t columns,
                                           const double* y, const double* xi, double* yi)
{
    if constexpr (Locator::has_group) {
        if (columns == 1) {
            interpolate_one_column<Lanes>(locator, x, m, y, xi, yi);
            return;
        }
    }
    interpolate_many_columns<Lanes>(locator, n, x, m, columns, y, xi, yi);
}

// The search from each query's window, rising or falling, as Window<Lanes,
// rising> reads it.
template <class Lanes, template <class, bool> class Window, class Plan>
void interpolate_windows(const Plan& plan, std::int32_t n, const double* x, std::int32_t m,
                         std::int64_t columns, const double* y, const double* xi, double* yi)
{
    if (plan.rising()) {
        interpolate_table<Lanes>(bracket_locator<Lanes, true, Window<Lanes, true>>(plan), n, x, m,
                                 columns, y, xi, yi);
    } else {
        interpolate_table<Lanes>(bracket_locator<Lanes, false, Window<Lanes, false>>(plan), n, x,
                                 m, columns, y, xi, yi);
    }
}

}  // namespace methods_detail

// Method 1: the uniform grid of x(1) and x(2) - x(1).
template <class Lanes>
BLEND_ALWAYS_INLINE void interpolate_uniform(std::int32_t n, const double* x, std::int32_t m,
                                             std::int64_t columns, const double* y,
                                             const double* xi, double* yi)
{
    methods_detail::interpolate_table<Lanes>(uniform_locator<Lanes>(x, n), n, x, m, columns, y, xi,
                                             yi);
}

// Every other method: the search, in the probe order that the call's plan
// chooses.
template <class Lanes>
void interpolate_search(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi)
{
    using methods_detail::interpolate_windows;
    const search_plan<Lanes> plan(x, n, m);
    switch (plan.order()) {
    case probe_order::grid:
        interpolate_windows<Lanes, grid_reader>(plan, n, x, m, columns, y, xi, yi);
        return;
    case probe_order::bracketed:
        interpolate_windows<Lanes, bracket_reader>(plan, n, x, m, columns, y, xi, yi);
        return;
    case probe_order::bisection:
        break;
    }
    methods_detail::interpolate_table<Lanes>(bisection_locator(plan), n, x, m, columns, y, xi,
                                             yi);
}

// The two methods of a kernel_path.
enum class kernel_method { uniform, search };

// The table_kernel of Method over Lanes (kernel_paths.hpp).
template <class Lanes, kernel_method Method>
BLEND_ALWAYS_INLINE void interpolate(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                 const double* y, const double* xi, double* yi)
{
    if (m <= 0 || columns <= 0) return;
    if constexpr (Method == kernel_method::uniform) {
        interpolate_uniform<Lanes>(n, x, m, columns, y, xi, yi);
    } else {
        interpolate_search<Lanes>(n, x, m, columns, y, xi, yi);
    }
}

}  // namespace BLEND_ISA
}  // namespace blend
