// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Every array a host hands over may start at any 4-byte boundary: the
// substitute host places arrays 4 bytes off on purpose, and nothing in the
// interface promises more. A plain subscript of such a `const double*` is
// undefined, so every scalar double the kernels read or write goes through
// these two, which copy the bytes with memcpy through unsigned char pointers
// (the pointer type then implies no alignment) and compile to the same single
// 8-byte load or store as a plain access. Packed loads use the unaligned
// forms, apart from the aligned query loads that a schedule guarantees.

#include "isa_namespace.hpp"

#include <cstddef>
#include <cstring>

namespace blend {
inline namespace BLEND_ISA {

// v[j], for any j whose element lies in the array (negative j included, as
// the locators read the edge below a position).
inline double read_element(const double* v, std::ptrdiff_t j)
{
    double d;
    std::memcpy(&d, reinterpret_cast<const unsigned char*>(v) + j * std::ptrdiff_t(sizeof d),
                sizeof d);
    return d;
}

inline void write_element(double* v, std::ptrdiff_t j, double d)
{
    std::memcpy(reinterpret_cast<unsigned char*>(v) + j * std::ptrdiff_t(sizeof d), &d, sizeof d);
}

}  // namespace BLEND_ISA
}  // namespace blend
