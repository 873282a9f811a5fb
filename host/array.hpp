// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The substitute host's array model, as tests, benchmarks and the demo use it.
//
// An array has a class, a complexity flag, a 64-bit dimension list and data
// that start on a 16-byte boundary, or 4 or 8 bytes past one when a caller
// asks for that placement. Guard bytes lie before and after the data of every
// array, so a write past either end is found by guards_intact().
//
// An array may also claim more elements than it holds (an "unbacked" array),
// so that dimensions of 2^31 and beyond can be offered without allocating
// them; only the backed elements may be touched. Or its data may be memory
// the caller lends it (array_options::borrowed).

#include "../shared/gateway/host_api.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace subhost {

enum class array_class : std::int32_t {
    unknown = 0,
    char_text = 4,
    double_real = 6,
    single_real = 7,
    int32_integer = 12,
};

struct array;

struct array_options {
    array_class cls = array_class::double_real;
    bool complex = false;
    bool sparse = false;             // a flag only: the data stay full
    std::size_t offset = 0;          // 0, 4, 8 or 12 bytes past a 16-byte boundary
    std::int64_t backed = -1;        // elements really held; -1 means all of them
    // Data the caller owns, of every element the dimensions claim, used in
    // place: never filled, copied or freed, and without guard bytes. For
    // inputs only, e.g. an edge vector of 2^31 - 1 values over a mapping.
    const void* borrowed = nullptr;
};

// A new array of the given extents, zero-filled.
HOST_API array* create_array(const std::vector<mx_size>& dims, const array_options& options = {});
HOST_API void destroy_array(array* a);

// Shorthands for the common inputs.
HOST_API array* double_array(const std::vector<mx_size>& dims, const std::vector<double>& values,
                             std::size_t offset = 0);
HOST_API array* double_column(const std::vector<double>& values, std::size_t offset = 0);
HOST_API array* double_row(const std::vector<double>& values, std::size_t offset = 0);
HOST_API array* int32_scalar(std::int32_t value);
HOST_API array* text_array(const std::string& text);

HOST_API mx_handle handle_of(const array* a);
HOST_API array* array_of(mx_handle h);

HOST_API array_class class_of(const array* a);
HOST_API bool is_complex(const array* a);
HOST_API const std::vector<mx_size>& dims_of(const array* a);
HOST_API std::size_t element_count(const array* a);   // elements really held
HOST_API void* data_of(array* a);
HOST_API const double* doubles_of(const array* a);
HOST_API std::vector<double> values_of(const array* a);  // the held doubles, in storage order

// True when no byte in front of or behind the data has changed.
HOST_API bool guards_intact(const array* a);

// Byte that fills the data of arrays created from now on (0 by default). A
// pattern such as 0xFF, a NaN, shows elements that a module never wrote. The
// results a module creates (MXCREATENUMERICARRAY730) are filled only while
// the byte is not 0: by default they hold whatever their memory held, as in
// a host that creates results without a zero fill.
HOST_API void set_fill_byte(unsigned char byte);

// Largest result, in bytes of data, that MXCREATENUMERICARRAY730 creates
// from now on (by default no limit). A larger one raises the host's
// out-of-memory error, "MATLAB:nomem", as a host without that much memory
// would, before anything is allocated: a call on inputs of any size (see
// array_options::backed) then shows whether it got as far as creating its
// result, and at what size, without the memory behind it.
HOST_API void set_result_limit(std::size_t bytes);

// Arrays alive at this moment, for leak checks of the error path.
HOST_API std::size_t live_arrays();

}  // namespace subhost
