// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The kernel_path of one lane type: both methods instantiated over Lanes,
// in the namespace of the instruction set that the including unit is built
// for (BLEND_ISA). Each kernels_<isa>.cpp includes its lane type and this
// header and defines its path with kernel_path_of, nothing else.

#include "../lanes/isa_namespace.hpp"
#include "kernel_paths.hpp"
#include "methods.hpp"

#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

// Each method's kernel as a function with a plain name, which a debugger
// can stop on to see which path runs (octave/tests/kernel_path_check.sh).
template <class Lanes>
struct path_kernels {
    static void uniform(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi)
    {
        interpolate<Lanes, kernel_method::uniform>(n, x, m, columns, y, xi, yi);
    }
    static void search(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                       const double* y, const double* xi, double* yi)
    {
        interpolate<Lanes, kernel_method::search>(n, x, m, columns, y, xi, yi);
    }
};

template <class Lanes>
constexpr kernel_path kernel_path_of(const char* name, cpu_feature needs)
{
    return kernel_path{name, Lanes::width, needs, path_kernels<Lanes>::uniform,
                       path_kernels<Lanes>::search};
}

}  // namespace BLEND_ISA
}  // namespace blend
