// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The host operations over the C MEX API, so that the unchanged gateways run
// in GNU Octave (and, built with MATLAB's own mex command, in MATLAB).
//
// The host calls mexFunction, which forwards to the gateway's MEXFUNCTION in
// the by-reference form. Every operation the gateway calls is defined here on
// top of mex.h. The error exit of the host unwinds through these frames, so
// they hold only plain arrays; the one host allocation, for a text with a NUL
// in it, is released before the print returns.
//
// Texts from the gateway carry no terminator. Those handed to the host are
// copied into terminated, bounded buffers first, and messages always go
// through a "%s" format, never as the format itself.

#include "../shared/gateway/host_api.hpp"

#include "mex.h"

#include "host_texts.hpp"

#include <cstdlib>
#include <cstring>
#include <type_traits>

// Dimension lists are handed to the gateway in place, and more than one may be
// in use at once, so the host's extents must already be 64-bit words.
static_assert(sizeof(mwSize) == sizeof(mx_size) && std::is_integral<mwSize>::value,
              "the host's dimension lists must hold 64-bit extents (MATLAB: build with -R2018a "
              "or -largeArrayDims)");
static_assert(sizeof(mx_handle) == sizeof(mxArray*), "a handle must hold an array's address");

namespace {

// The gateways read at most four inputs and fill one output; a call with more
// inputs than this forwards the first slot_capacity of them.
constexpr int slot_capacity = 32;

constexpr std::size_t print_chunk = 256;

// The call in progress, set by mexFunction: its inputs, and the scalars among
// them whose data do not hold the double they stand for (see scalar_data),
// read through their value. One call at a time runs in a module.
const mxArray* const* call_inputs = nullptr;
int call_input_count = 0;
struct scalar_copy {
    const mxArray* array;
    double value;
};
scalar_copy scalar_copies[slot_capacity];
int scalar_copy_count = 0;

// A 1-by-1 real double array's element as a double the gateway can read in
// place. Octave keeps an integer literal beyond 2^53 typed as an argument as
// a "magic integer": mxIsDouble is true, but mxGetData hands over its 64-bit
// integer storage, whose bytes are some other double, while mxGetScalar gives
// the value. A scalar whose data differ from its value is read through a
// copy of that value; any other array (and every array in MATLAB) is read in
// place.
double* scalar_data(const mxArray* a, double* data)
{
    bool input = false;
    for (int i = 0; i < call_input_count; ++i) input = input || call_inputs[i] == a;
    // A result the gateway created holds nothing yet.
    if (!input) return data;
    const double value = mxGetScalar(a);
    if (std::memcmp(&value, data, sizeof value) == 0 || (value != value && *data != *data)) return data;
    for (int i = 0; i < scalar_copy_count; ++i) {
        if (scalar_copies[i].array == a) return &scalar_copies[i].value;
    }
    // A gateway reads at most slot_capacity inputs; past that, read in place.
    if (scalar_copy_count == slot_capacity) return data;
    scalar_copies[scalar_copy_count] = {a, value};
    return &scalar_copies[scalar_copy_count++].value;
}

mxArray* array_of(const mx_handle* handle) { return reinterpret_cast<mxArray*>(*handle); }

// One host character as a byte. Octave's characters are bytes already; a
// wider character (MATLAB's UTF-16) outside ASCII becomes SUB, so that it can
// never pass for a letter of a method text.
char narrow(mxChar c)
{
    if constexpr (sizeof(mxChar) == 1) {
        return static_cast<char>(c);
    } else {
        return static_cast<unsigned>(c) < 0x80 ? static_cast<char>(c) : '\x1a';
    }
}

// mexPrintf formats into a C string, which ends at the first NUL; a text
// that holds one goes to the host's fprintf as a character array instead.
void print_with_nul(const char* text, mx_textlen text_len)
{
    const mwSize dims[2] = {1, static_cast<mwSize>(text_len)};
    mxArray* args[2] = {mxCreateString("%s"), mxCreateCharArray(2, dims)};
    mxChar* chars = mxGetChars(args[1]);
    for (mx_textlen i = 0; i < text_len; ++i) chars[i] = static_cast<mxChar>(static_cast<unsigned char>(text[i]));
    mexCallMATLAB(0, nullptr, 2, args, "fprintf");
    mxDestroyArray(args[0]);
    mxDestroyArray(args[1]);
}

}  // namespace

extern "C" {

const mx_size* MXGETDIMENSIONS730(const mx_handle* array)
{
    return reinterpret_cast<const mx_size*>(mxGetDimensions(array_of(array)));
}

mx_size MXGETNUMBEROFDIMENSIONS730(const mx_handle* array)
{
    return static_cast<mx_size>(mxGetNumberOfDimensions(array_of(array)));
}

void MXCOPYPTRTOPTRARRAY730(const mx_size* const* source, mx_size* dest, const mx_size* count)
{
    for (mx_size i = 0; i < *count; ++i) dest[i] = (*source)[i];
}

mx_class MXCLASSIDFROMCLASSNAME(const char* name, mx_textlen name_len)
{
    return host_texts::class_from_name(name, name_len);
}

mx_handle MXCREATENUMERICARRAY730(const mx_size* ndim, const mx_size* dims, const mx_class* class_id,
                                  const mx_int* complexity)
{
    // The gateway writes every element: no zero fill.
    mxArray* created =
        mxCreateUninitNumericArray(static_cast<mwSize>(*ndim), reinterpret_cast<const mwSize*>(dims),
                             static_cast<mxClassID>(*class_id), *complexity != 0 ? mxCOMPLEX : mxREAL);
    return reinterpret_cast<mx_handle>(created);
}

// Any class: colblend reads its int32 method code through this address.
double* MXGETPR(const mx_handle* array)
{
    const mxArray* a = array_of(array);
    double* data = static_cast<double*>(mxGetData(a));
    if (data != nullptr && mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a) &&
        mxGetNumberOfElements(a) == 1) {
        return scalar_data(a, data);
    }
    return data;
}

mx_int MXGETSTRING730(const mx_handle* array, char* field, const mx_size* max_chars, mx_textlen field_len)
{
    const mxArray* a = array_of(array);
    const bool text = mxIsChar(a);
    const mx_size length = text ? static_cast<mx_size>(mxGetNumberOfElements(a)) : 0;
    const mxChar* chars = length > 0 ? mxGetChars(a) : nullptr;
    return host_texts::copy_text_field(text, chars, length, field, *max_chars, field_len, narrow);
}

mx_int MXISDOUBLE(const mx_handle* array) { return mxIsDouble(array_of(array)) ? 1 : 0; }
mx_int MXISINT32(const mx_handle* array) { return mxIsInt32(array_of(array)) ? 1 : 0; }
mx_int MXISCHAR(const mx_handle* array) { return mxIsChar(array_of(array)) ? 1 : 0; }
mx_int MXISCOMPLEX(const mx_handle* array) { return mxIsComplex(array_of(array)) ? 1 : 0; }
mx_int MXISSPARSE(const mx_handle* array) { return mxIsSparse(array_of(array)) ? 1 : 0; }

mx_int MXGETCLASSNAME(const mx_handle* array, char* field, mx_textlen field_len)
{
    return host_texts::copy_class_name(mxGetClassName(array_of(array)), field, field_len);
}

void MEXERRMSGIDANDTXT(const char* id, const char* message, mx_textlen id_len, mx_textlen message_len)
{
    char id_text[host_texts::id_capacity];
    char message_text[host_texts::message_capacity];
    host_texts::copy_terminated(id, id_len, id_text, sizeof id_text);
    host_texts::copy_terminated(message, message_len, message_text, sizeof message_text);
    mexErrMsgIdAndTxt(id_text, "%s", message_text);
    std::abort();  // the host's error exit does not return
}

mx_int MEXPRINTF(const char* text, mx_textlen text_len)
{
    if (text_len > 0 && std::memchr(text, '\0', static_cast<std::size_t>(text_len)) != nullptr) {
        print_with_nul(text, text_len);
        return static_cast<mx_int>(text_len);
    }
    char chunk[print_chunk + 1];
    mx_textlen done = 0;
    while (done < text_len) {
        const mx_textlen left = text_len - done;
        const std::size_t count =
            left < static_cast<mx_textlen>(print_chunk) ? static_cast<std::size_t>(left) : print_chunk;
        std::memcpy(chunk, text + done, count);
        chunk[count] = '\0';
        mexPrintf("%s", chunk);
        done += static_cast<mx_textlen>(count);
    }
    return static_cast<mx_int>(done);
}

#if defined(BLEND_OCTAVE_MEX_SOVERSION)
// Octave 11 and later load a MEX file only when it names the interface
// version of the liboctmex it was linked with; `mkoctfile --mex` adds this
// constant to every MEX file it links, and the build passes the version
// read off liboctmex's soname. (The name is Octave's, reserved words and
// all.)
extern "C" HOST_API const int __octave_mex_soversion__ = BLEND_OCTAVE_MEX_SOVERSION;
#endif

// The host's entry: the slots are copied into lists of handles, the gateway
// fills output slot 1, and the filled slots go back to the host. The host
// always provides at least one output slot.
HOST_API void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    mx_handle inputs[slot_capacity];
    mx_handle outputs[slot_capacity] = {};
    const int forwarded = nrhs < slot_capacity ? nrhs : slot_capacity;
    for (int i = 0; i < forwarded; ++i) inputs[i] = reinterpret_cast<mx_handle>(prhs[i]);

    const int slots = nlhs < 1 ? 1 : (nlhs < slot_capacity ? nlhs : slot_capacity);
    const mx_int nlhs_arg = nlhs < slot_capacity ? nlhs : slot_capacity;
    const mx_int nrhs_arg = forwarded;
    call_inputs = prhs;
    call_input_count = forwarded;
    scalar_copy_count = 0;
    MEXFUNCTION(&nlhs_arg, outputs, &nrhs_arg, inputs);

    for (int i = 0; i < slots; ++i) plhs[i] = reinterpret_cast<mxArray*>(outputs[i]);
}

}  // extern "C"
