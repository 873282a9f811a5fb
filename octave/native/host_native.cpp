// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The host operations over Octave's C++ API, for oct-files.
//
// One call lives in a call_frame on call_gateway's stack: a record for each
// input (the caller's octave_value, read in place) and for each array the
// gateway creates. A handle is the address of such a record. The frame owns
// everything the call makes, so when the error exit (Octave's error, an
// exception) unwinds through the gateway, which holds nothing with a
// destructor, the frame releases it all.
//
// Results are written in place by the kernels, which set every element, so
// the binding neither fills nor copies them. From Octave 7 on the buffer
// comes from the allocator of Octave's own Array<double>, exactly as many
// elements as the array has, and is adopted by Array<double>(T*, const
// dim_vector&, const Alloc&), which frees it with that allocator (an
// Array<double> made at its size would set every element to zero first).
// Octave 7 to 10 use std::allocator<double>; Octave 11 and later may use
// std::pmr::polymorphic_allocator<double>, which frees through a memory
// resource. The binding then gives the array std::pmr::new_delete_resource(),
// which lives in the C++ runtime: a result outlives the oct-file that made
// it (`clear colblend`, `clear all`), so its resource must not live in the
// oct-file. Octave 6's Array<double> takes no buffer, but its elements come
// from new double[n], which leaves them unset: there the result is an
// NDArray made at its size, whose own storage the kernels write.

#include "host_native.hpp"

#include "../../shared/gateway/host_api.hpp"

#include <octave/oct.h>
#include <octave/pager.h>
#include <octave/version.h>

#if OCTAVE_MAJOR_VERSION < 6 || (OCTAVE_MAJOR_VERSION == 6 && OCTAVE_MINOR_VERSION < 2)
#error "the native binding builds with Octave 6.2 or later (tested: 6.2, 7.3, 9.4 and 11.3)"
#endif
// mxClassID: in mxtypes.h from Octave 7 on, in mxarray.h's typedefs before.
#if OCTAVE_MAJOR_VERSION >= 7
#include <octave/mxtypes.h>
#define BLEND_ADOPTS_RESULTS 1
#else
#define MXARRAY_TYPEDEFS_ONLY
#include <octave/mxarray.h>
#undef MXARRAY_TYPEDEFS_ONLY
#define BLEND_ADOPTS_RESULTS 0
#endif

#include "../host_texts.hpp"
#include "../../host/huge_pages.hpp"

#include <cstdint>
#include <memory>
#include <string>
#if defined(OCTAVE_HAVE_STD_PMR_POLYMORPHIC_ALLOCATOR)
#include <memory_resource>
#endif
#include <optional>
#include <type_traits>

// Dimension lists are handed to the gateway in place, as 64-bit words.
static_assert(sizeof(octave_idx_type) == sizeof(mx_size) && std::is_signed<octave_idx_type>::value,
              "this Octave indexes with 32-bit integers: the native binding needs 64-bit "
              "indexing; use the MEX binding (build/octave-mex) with this Octave");

namespace {

// The gateways read at most four inputs and fill one output; a call with more
// inputs than this forwards the first slot_capacity of them.
constexpr int slot_capacity = 32;
// Arrays one call may create (the gateways create one).
constexpr int created_capacity = 4;

struct input_array {
    const octave_value* value = nullptr;
    std::optional<dim_vector> dims;
    // A double input without double elements of its own (a range, a diagonal
    // matrix, a magic integer): its full form, made once.
    std::optional<NDArray> full;
};

struct created_array {
    double* data = nullptr;  // owned by the frame until handed to Octave
    std::size_t count = 0;
    std::optional<dim_vector> dims;
#if !BLEND_ADOPTS_RESULTS
    std::optional<NDArray> result;  // Octave 6: the array whose storage data is
#endif
};

#if BLEND_ADOPTS_RESULTS
// The allocator that this Octave's Array<double> frees its data with.
template <typename T, typename Alloc>
Alloc allocator_of(const Array<T, Alloc>*);
using result_allocator = decltype(allocator_of(static_cast<const Array<double>*>(nullptr)));

#if defined(OCTAVE_HAVE_STD_PMR_POLYMORPHIC_ALLOCATOR)
using known_allocator = std::pmr::polymorphic_allocator<double>;
known_allocator make_result_allocator() { return known_allocator(std::pmr::new_delete_resource()); }
#else
using known_allocator = std::allocator<double>;
known_allocator make_result_allocator() { return known_allocator(); }
#endif
static_assert(std::is_same<result_allocator, known_allocator>::value,
              "this Octave's arrays use an allocator the native binding does not know; use the "
              "MEX binding (build/octave-mex) with this Octave");

void allocate_result(created_array& c) { c.data = make_result_allocator().allocate(c.count); }
void release_result(created_array& c)
{
    if (c.data != nullptr) make_result_allocator().deallocate(c.data, c.count);
}
// The frame owns the buffer until the Array has adopted it.
NDArray hand_over_result(created_array& c)
{
    Array<double> adopted(c.data, *c.dims, make_result_allocator());
    c.data = nullptr;
    return NDArray(adopted);
}
#else
void allocate_result(created_array& c)
{
    c.result.emplace(*c.dims);
    c.data = c.result->fortran_vec();
}
void release_result(created_array&) {}
NDArray hand_over_result(created_array& c)
{
    c.data = nullptr;
    return *std::move(c.result);
}
#endif

struct call_frame;
call_frame* current_frame = nullptr;

struct call_frame {
    const char* name;
    input_array inputs[slot_capacity];
    created_array created[created_capacity];
    int created_count = 0;

    explicit call_frame(const char* function_name) : name(function_name) { current_frame = this; }
    ~call_frame()
    {
        for (created_array& c : created) release_result(c);
        current_frame = nullptr;
    }
    call_frame(const call_frame&) = delete;
    call_frame& operator=(const call_frame&) = delete;

    created_array* created_of(const mx_handle* handle)
    {
        const std::uintptr_t at = *handle;
        const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(&created[0]);
        const std::uintptr_t past = reinterpret_cast<std::uintptr_t>(&created[created_capacity]);
        return at >= first && at < past ? reinterpret_cast<created_array*>(at) : nullptr;
    }
};

input_array& input_of(const mx_handle* handle) { return *reinterpret_cast<input_array*>(*handle); }

[[noreturn]] void binding_error(const char* message)
{
    error_with_id("Octave:native-binding", "%s: %s", current_frame->name, message);
}

dim_vector& dims_of(input_array& in)
{
    if (!in.dims) in.dims.emplace(in.value->dims());
    return *in.dims;
}

}  // namespace

extern "C" {

const mx_size* MXGETDIMENSIONS730(const mx_handle* array)
{
    if (created_array* c = current_frame->created_of(array)) {
        return reinterpret_cast<const mx_size*>(&c->dims->xelem(0));
    }
    return reinterpret_cast<const mx_size*>(&dims_of(input_of(array)).xelem(0));
}

mx_size MXGETNUMBEROFDIMENSIONS730(const mx_handle* array)
{
    if (created_array* c = current_frame->created_of(array)) return c->dims->ndims();
    return dims_of(input_of(array)).ndims();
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
    call_frame& frame = *current_frame;
    if (*class_id != mxDOUBLE_CLASS || *complexity != 0) {
        binding_error("the native binding creates real double arrays only");
    }
    if (frame.created_count == created_capacity) binding_error("too many arrays created in one call");

    created_array& c = frame.created[frame.created_count];
    const int count = *ndim < 2 ? 2 : static_cast<int>(*ndim);
    c.dims.emplace(dim_vector::alloc(count));
    // As mxCreateNumericArray: a negative extent counts as 0, a missing one as 1.
    for (int i = 0; i < count; ++i) c.dims->xelem(i) = i >= *ndim ? 1 : (dims[i] > 0 ? dims[i] : 0);
    c.dims->chop_trailing_singletons();
    // Octave's error for more elements than its index type holds; then
    // std::bad_alloc, Octave's out-of-memory error, when there is no room.
    c.count = static_cast<std::size_t>(c.dims->safe_numel());
    allocate_result(c);
    ++frame.created_count;
    huge_pages::advise(c.data, c.count * sizeof(double));
    return reinterpret_cast<mx_handle>(&c);
}

// Any class: colblend reads its int32 method code through this address.
double* MXGETPR(const mx_handle* array)
{
    if (created_array* c = current_frame->created_of(array)) return c->data;
    input_array& in = input_of(array);
    if (in.full) return const_cast<double*>(in.full->data());
    // From Octave 7 on, an integer literal beyond 2^53 typed as an argument
    // is a "magic integer": class double, but its storage is the 64-bit
    // integer it was written as, so its bytes are not the double it stands
    // for. It is one scalar, read through its value. (Octave 6 makes such a
    // literal a double.)
#if OCTAVE_MAJOR_VERSION >= 7
    const void* data = in.value->is_magic_int() ? nullptr : in.value->mex_get_data();
#else
    const void* data = in.value->mex_get_data();
#endif
    if (data == nullptr && in.value->is_double_type() && !in.value->iscomplex() &&
        !in.value->issparse()) {
        in.full.emplace(in.value->array_value());
        data = in.full->data();
    }
    return static_cast<double*>(const_cast<void*>(data));
}

mx_int MXGETSTRING730(const mx_handle* array, char* field, const mx_size* max_chars, mx_textlen field_len)
{
    const octave_value& value = *input_of(array).value;
    const bool text = value.is_char_matrix();
    const mx_size length = text ? static_cast<mx_size>(value.numel()) : 0;
    const char* chars = length > 0 ? static_cast<const char*>(value.mex_get_data()) : nullptr;
    if (length > 0 && chars == nullptr) {
        // A text without stored characters of its own: read its full form.
        const charNDArray full = value.char_array_value();
        return host_texts::copy_text_field(text, full.data(), length, field, *max_chars, field_len,
                                           [](char c) { return c; });
    }
    return host_texts::copy_text_field(text, chars, length, field, *max_chars, field_len,
                                       [](char c) { return c; });
}

mx_int MXISDOUBLE(const mx_handle* array) { return input_of(array).value->is_double_type() ? 1 : 0; }
mx_int MXISINT32(const mx_handle* array) { return input_of(array).value->is_int32_type() ? 1 : 0; }
mx_int MXISCHAR(const mx_handle* array) { return input_of(array).value->is_char_matrix() ? 1 : 0; }
mx_int MXISCOMPLEX(const mx_handle* array) { return input_of(array).value->iscomplex() ? 1 : 0; }
mx_int MXISSPARSE(const mx_handle* array) { return input_of(array).value->issparse() ? 1 : 0; }

mx_int MXGETCLASSNAME(const mx_handle* array, char* field, mx_textlen field_len)
{
    const std::string name = input_of(array).value->class_name();
    return host_texts::copy_class_name(name.c_str(), field, field_len);
}

// The same prefix as Octave's MEX interface puts in front of a message.
void MEXERRMSGIDANDTXT(const char* id, const char* message, mx_textlen id_len, mx_textlen message_len)
{
    char id_text[host_texts::id_capacity];
    char message_text[host_texts::message_capacity];
    host_texts::copy_terminated(id, id_len, id_text, sizeof id_text);
    host_texts::copy_terminated(message, message_len, message_text, sizeof message_text);
    error_with_id(id_text, "%s: %s", current_frame->name, message_text);
}

mx_int MEXPRINTF(const char* text, mx_textlen text_len)
{
    if (text_len <= 0) return 0;
    octave_stdout.write(text, static_cast<std::streamsize>(text_len));
    return static_cast<mx_int>(text_len);
}

}  // extern "C"

namespace host_native {

octave_value_list call_gateway(const char* name, const octave_value_list& args, int nargout)
{
    call_frame frame(name);

    mx_handle inputs[slot_capacity];
    mx_handle outputs[slot_capacity] = {};
    const int nrhs = args.length() < slot_capacity ? static_cast<int>(args.length()) : slot_capacity;
    for (int i = 0; i < nrhs; ++i) {
        frame.inputs[i].value = &args(i);
        inputs[i] = reinterpret_cast<mx_handle>(&frame.inputs[i]);
    }
    const int nlhs = nargout < 0 ? 0 : (nargout < slot_capacity ? nargout : slot_capacity);
    const mx_int nlhs_arg = nlhs;
    const mx_int nrhs_arg = nrhs;
    MEXFUNCTION(&nlhs_arg, outputs, &nrhs_arg, inputs);

    // As through the MEX interface: one slot at least, a slot left empty
    // stays undefined.
    const int slots = nlhs < 1 ? 1 : nlhs;
    octave_value_list results(slots);
    for (int i = 0; i < slots; ++i) {
        if (outputs[i] == 0) continue;
        if (created_array* c = frame.created_of(&outputs[i])) {
            if (c->data == nullptr) binding_error("an output slot holds an array handed over already");
            results(i) = hand_over_result(*c);
        } else {
            results(i) = *input_of(&outputs[i]).value;
        }
    }
    return results;
}

}  // namespace host_native
