// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// What both gateways need of the host beyond the plain operations: raising an
// error with literal texts, and the checks made before anything is created.
// Everything here is trivially destructible, since the error exit never
// returns and no destructor would run.

#include "host_api.hpp"

#include <cstdint>

namespace blend {

// A text written in the source, with its length: what identifiers and fixed
// messages are passed as, so that a table can hold them.
struct literal {
    const char* text;
    mx_textlen length;

    template <std::size_t Size>
    constexpr literal(const char (&s)[Size]) : text(s), length(Size - 1)
    {
    }
};

// Raises the host error with a literal identifier and message, each passed
// whole with its length and never used as a format.
[[noreturn]] inline void raise_error(literal id, literal message)
{
    MEXERRMSGIDANDTXT(id.text, message.text, id.length, message.length);
}

// Dimensions of 2^31 and beyond do not fit the kernels' 32-bit counts.
constexpr mx_size count_limit = mx_size{1} << 31;

// The low 32 bits of a 64-bit dimension, as a kernel count.
inline std::int32_t low_count(mx_size extent)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(extent)));
}

inline mx_size larger(mx_size a, mx_size b) { return a > b ? a : b; }

// One array's shape as the host reports it, read without copying.
struct array_shape {
    const mx_size* dims;
    mx_size ndims;

    explicit array_shape(const mx_handle* array)
        : dims(MXGETDIMENSIONS730(array)), ndims(MXGETNUMBEROFDIMENSIONS730(array))
    {
    }

    // Element count, exact below count_limit and saturated at count_limit
    // from there on, so that no product overflows: product * d stays below
    // the limit exactly when product <= (count_limit - 1) / d.
    mx_size elements() const
    {
        mx_size product = 1;
        for (mx_size i = 0; i < ndims; ++i) {
            if (dims[i] <= 0) return 0;
        }
        for (mx_size i = 0; i < ndims; ++i) {
            product = product > (count_limit - 1) / dims[i] ? count_limit : product * dims[i];
        }
        return product;
    }
    // Two dimensions and at most one of them above 1: a row, a column, or empty.
    bool is_vector() const { return ndims == 2 && (dims[0] <= 1 || dims[1] <= 1); }
    mx_size extents_above_one() const
    {
        mx_size count = 0;
        for (mx_size i = 0; i < ndims; ++i) count += dims[i] > 1 ? 1 : 0;
        return count;
    }
    bool has_huge_extent() const
    {
        for (mx_size i = 0; i < ndims; ++i) {
            if (dims[i] >= count_limit) return true;
        }
        return false;
    }
};

inline bool is_real_full_double(const mx_handle* array)
{
    return MXISDOUBLE(array) != 0 && MXISCOMPLEX(array) == 0 && MXISSPARSE(array) == 0;
}

}  // namespace blend
