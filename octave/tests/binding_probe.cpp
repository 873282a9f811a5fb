// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// A test module for the Octave binding: it reaches the host operations that
// the two gateways use only partly (the text copy's status, the console, the
// error exit with any text, class names), through the same by-reference calls.
//
//   binding_probe(1, text)                       prints text with show_message
//   binding_probe(2, id, message)                raises the error id / message
//   binding_probe(3, array, max_chars, field_len) [status, field codes...] of
//                                                 MXGETSTRING730 on a field
//                                                 filled with 'x' beforehand
//   binding_probe(4, name)                       the class identifier of name
//   binding_probe(5, array)                      writes -42 into the first
//                                                 element at MXGETPR's address,
//                                                 so that a test sees whether
//                                                 that is the caller's data
//   binding_probe(6, count)                      a 1-by-count result whose
//                                                 first element holds, as its
//                                                 bits, the address of the
//                                                 data that the module wrote
//   binding_probe(7, array)                      the address of array's data
//                                                 as MXGETPR gives it, as the
//                                                 bits of a double

#include "../../shared/gateway/host_api.hpp"
#include "../../shared/gateway/console.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr mx_size text_capacity = 2048;
char text[text_capacity];
char second_text[text_capacity];

mx_size whole_text(const mx_handle* array, char* field)
{
    const mx_size* dims = MXGETDIMENSIONS730(array);
    const mx_size ndims = MXGETNUMBEROFDIMENSIONS730(array);
    mx_size length = 1;
    for (mx_size i = 0; i < ndims; ++i) {
        if (dims[i] == 0) length = 0;
        if (length > text_capacity || dims[i] > text_capacity) length = text_capacity;
        else length *= dims[i];
    }
    if (length > text_capacity) length = text_capacity;
    MXGETSTRING730(array, field, &length, length);
    return length;
}

mx_handle double_row(mx_size count)
{
    const mx_size ndims = 2;
    const mx_size dims[2] = {1, count};
    const mx_class double_class = MXCLASSIDFROMCLASSNAME("double", 6);
    const mx_int real = 0;
    return MXCREATENUMERICARRAY730(&ndims, dims, &double_class, &real);
}

// An address, as the bits of a double: Octave shows it back with
// typecast (x, "uint64").
double address_bits(const void* address)
{
    const std::uint64_t bits = reinterpret_cast<std::uintptr_t>(address);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

extern "C" HOST_API void MEXFUNCTION(const mx_int*, mx_handle* plhs, const mx_int* nrhs,
                                     const mx_handle* prhs)
{
    if (*nrhs < 2) {
        MEXERRMSGIDANDTXT("probe:nargin", "two inputs at least", 12, 19);
    }
    const int op = static_cast<int>(*MXGETPR(&prhs[0]));
    if (op == 1) {
        const mx_size length = whole_text(&prhs[1], text);
        blend::show_message(text, length);
        plhs[0] = double_row(0);
    } else if (op == 2 && *nrhs >= 3) {
        const mx_size id_length = whole_text(&prhs[1], text);
        const mx_size message_length = whole_text(&prhs[2], second_text);
        MEXERRMSGIDANDTXT(text, second_text, id_length, message_length);
    } else if (op == 3 && *nrhs >= 4) {
        const mx_size max_chars = static_cast<mx_size>(*MXGETPR(&prhs[2]));
        mx_size field_len = static_cast<mx_size>(*MXGETPR(&prhs[3]));
        if (field_len > 64) field_len = 64;
        char field[64];
        for (char& c : field) c = 'x';
        const mx_int status = MXGETSTRING730(&prhs[1], field, &max_chars, field_len);
        plhs[0] = double_row(1 + field_len);
        double* out = MXGETPR(&plhs[0]);
        out[0] = status;
        for (mx_size i = 0; i < field_len; ++i) out[1 + i] = static_cast<unsigned char>(field[i]);
    } else if (op == 4) {
        const mx_size length = whole_text(&prhs[1], text);
        plhs[0] = double_row(1);
        *MXGETPR(&plhs[0]) = MXCLASSIDFROMCLASSNAME(text, length);
    } else if (op == 5) {
        const mx_size* dims = MXGETDIMENSIONS730(&prhs[1]);
        const mx_size ndims = MXGETNUMBEROFDIMENSIONS730(&prhs[1]);
        mx_size count = 1;
        for (mx_size i = 0; i < ndims; ++i) count *= dims[i];
        if (count > 0) *MXGETPR(&prhs[1]) = -42;
        plhs[0] = double_row(0);
    } else if (op == 6) {
        const double wanted = *MXGETPR(&prhs[1]);
        const mx_size count = wanted < 1 ? 1 : static_cast<mx_size>(wanted);
        plhs[0] = double_row(count);
        double* out = MXGETPR(&plhs[0]);
        for (mx_size i = 1; i < count; ++i) out[i] = static_cast<double>(i);
        out[0] = address_bits(out);
    } else if (op == 7) {
        const double* data = MXGETPR(&prhs[1]);
        plhs[0] = double_row(1);
        *MXGETPR(&plhs[0]) = address_bits(data);
    } else {
        MEXERRMSGIDANDTXT("probe:op", "unknown operation", 8, 17);
    }
}
