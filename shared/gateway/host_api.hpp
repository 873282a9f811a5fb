// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The host's extension-module interface, in its by-reference form.
//
// Every argument is the address of a value, of the first element of a list, or
// of the first character of a text. A text carries no terminator: its length
// follows all other arguments as a plain 64-bit value. Results come back as
// values. The declarations have C linkage so that any host can provide them.
//
// This header is the one place where the operations are declared. Each host
// implements them in a folder of its own (host/ for the substitute host,
// octave/ for the C-API binding); a gateway calls nothing else and never knows
// which host it is linked with.

#include "../lanes/portability.hpp"

#include <cstdint>

// Exported by the library that defines the operation: libmx or libmex for the
// host's operations, the module for its gateway.
#define HOST_API BLEND_EXPORT

using mx_handle = std::uintptr_t;  // opaque name of a host array, never looked into
using mx_size = std::int64_t;      // one extent of a dimension list, or a count
using mx_class = std::int32_t;     // class identifier, passed on unchanged
using mx_int = std::int32_t;       // 32-bit flags, counts and statuses
using mx_textlen = std::int64_t;   // length of a text, passed by value

extern "C" {

// The address of the array's dimension list (first dimension first).
HOST_API const mx_size* MXGETDIMENSIONS730(const mx_handle* array);
// The array's number of dimensions, at least 2.
HOST_API mx_size MXGETNUMBEROFDIMENSIONS730(const mx_handle* array);
// Copies *count 64-bit words from the list at *source into dest, in order.
HOST_API void MXCOPYPTRTOPTRARRAY730(const mx_size* const* source, mx_size* dest,
                                     const mx_size* count);
// The class identifier named by the text ("double", "int32", ...).
HOST_API mx_class MXCLASSIDFROMCLASSNAME(const char* name, mx_textlen name_len);
// A new array of *ndim extents from dims, of class *class_id; *complexity 0 is real.
HOST_API mx_handle MXCREATENUMERICARRAY730(const mx_size* ndim, const mx_size* dims,
                                           const mx_class* class_id, const mx_int* complexity);
// The address of the array's real data, with room for all its elements.
HOST_API double* MXGETPR(const mx_handle* array);
// Copies at most *max_chars characters of a text array into field and fills the
// rest of the field with blanks. The status is 0 when the text, trailing blanks
// aside, fits into *max_chars characters, and 1 otherwise (or when the array is
// not a text).
HOST_API mx_int MXGETSTRING730(const mx_handle* array, char* field, const mx_size* max_chars,
                               mx_textlen field_len);

// Class, complexity and storage queries used to validate inputs: 1 or 0.
HOST_API mx_int MXISDOUBLE(const mx_handle* array);
HOST_API mx_int MXISINT32(const mx_handle* array);
HOST_API mx_int MXISCHAR(const mx_handle* array);
HOST_API mx_int MXISCOMPLEX(const mx_handle* array);
HOST_API mx_int MXISSPARSE(const mx_handle* array);
// Copies the array's class name ("double", "single", "logical", "cell", ...)
// into field, at most field_len characters and no terminator, and returns the
// number of characters copied. Used to tell a caller what an input was.
HOST_API mx_int MXGETCLASSNAME(const mx_handle* array, char* field, mx_textlen field_len);

// Ends the call with the host error; never returns into the module.
[[noreturn]] HOST_API void MEXERRMSGIDANDTXT(const char* id, const char* message,
                                             mx_textlen id_len, mx_textlen message_len);
// Prints exactly text_len characters on the host console.
HOST_API mx_int MEXPRINTF(const char* text, mx_textlen text_len);

// The gateway that every module exports and the host calls.
HOST_API void MEXFUNCTION(const mx_int* nlhs, mx_handle* plhs, const mx_int* nrhs,
                          const mx_handle* prhs);

}  // extern "C"
