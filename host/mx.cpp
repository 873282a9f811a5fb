// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// libmx stand-in: the array model and the array operations of the host
// interface.

#include "array.hpp"
#include "host_internal.hpp"
#include "huge_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

// Under AddressSanitizer the bytes around an array's data are poisoned as
// well as filled with the guard pattern: a read past either end stops the
// run where it happens, as a write does. The guard checks lift the poison
// while they read.
#if defined(__SANITIZE_ADDRESS__)
#define SUBHOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUBHOST_ASAN 1
#endif
#endif
#if defined(SUBHOST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace subhost {

namespace {

void poison(const void* at, std::size_t bytes)
{
#if defined(SUBHOST_ASAN)
    __asan_poison_memory_region(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

void unpoison(const void* at, std::size_t bytes)
{
#if defined(SUBHOST_ASAN)
    __asan_unpoison_memory_region(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

constexpr std::size_t guard_bytes = 64;  // a multiple of 16: keeps the data's alignment
constexpr unsigned char guard_pattern = 0xA5;

unsigned char fill_byte = 0;
std::size_t live_count = 0;
std::vector<array*>* creation_log = nullptr;
std::size_t result_limit = SIZE_MAX;
detail::error_exit_function error_exit = nullptr;

std::size_t element_size(array_class cls)
{
    switch (cls) {
    case array_class::double_real: return 8;
    case array_class::single_real: return 4;
    case array_class::int32_integer: return 4;
    case array_class::char_text: return 1;
    case array_class::unknown: break;
    }
    return 8;
}

}  // namespace

struct array {
    array_class cls;
    bool complex;
    bool sparse;
    std::vector<mx_size> dims;
    std::size_t held;     // elements really held
    std::size_t bytes;    // bytes of data
    void* storage;        // what malloc gave, block rounded up to 16 bytes inside it
    unsigned char* block; // guard, offset, data, guard
    unsigned char* data;
    std::size_t storage_bytes;  // what was asked of malloc
};

namespace {

// Everything of the allocation but the data: the alignment slack, the guards
// and the bytes of the offset.
void poison_guards(const array* a)
{
    const auto* start = static_cast<const unsigned char*>(a->storage);
    poison(start, static_cast<std::size_t>(a->data - start));
    const unsigned char* past = a->data + a->bytes;
    poison(past, a->storage_bytes - static_cast<std::size_t>(past - start));
}

void unpoison_storage(const array* a) { unpoison(a->storage, a->storage_bytes); }

}  // namespace

namespace detail {
void set_creation_log(std::vector<array*>* log) { creation_log = log; }
void set_error_exit(error_exit_function exit) { error_exit = exit; }
}  // namespace detail

namespace {

// fill: whether the data get the fill byte. Every array a caller makes does;
// a module's result gets it only when a test has set a fill byte other than 0.
array* make_array(const std::vector<mx_size>& dims, const array_options& options, bool fill)
{
    if (options.offset % 4 != 0 || options.offset >= 16) {
        throw std::invalid_argument("array offset must be 0, 4, 8 or 12");
    }
    std::vector<mx_size> extents = dims;
    while (extents.size() < 2) extents.push_back(1);  // every array has two dimensions at least

    std::size_t claimed = 1;
    bool overflow = false;
    for (mx_size e : extents) {
        if (e < 0) throw std::invalid_argument("negative extent");
        if (e == 0) {
            claimed = 0;
            overflow = false;
            break;
        }
        if (claimed > (std::size_t{1} << 40) / static_cast<std::size_t>(e)) overflow = true;
        else claimed *= static_cast<std::size_t>(e);
    }
    std::size_t held = claimed;
    if (options.backed >= 0) {
        held = std::min(claimed, static_cast<std::size_t>(options.backed));
    } else if (overflow) {
        throw std::invalid_argument("array too large to allocate; give options.backed");
    }

    auto* a = new array{options.cls, options.complex, options.sparse, extents, held, 0, nullptr, nullptr, nullptr, 0};
    if (options.borrowed != nullptr) {
        a->held = claimed;
        a->bytes = claimed * element_size(options.cls);
        a->data = static_cast<unsigned char*>(const_cast<void*>(options.borrowed));
        ++live_count;
        return a;
    }
    a->bytes = held * element_size(options.cls);
    const std::size_t total = (guard_bytes + options.offset + a->bytes + guard_bytes + 15) / 16 * 16;
    // Aligned by hand: not every C library has aligned_alloc (Windows has not).
    a->storage_bytes = total + 15;
    a->storage = std::malloc(a->storage_bytes);
    if (a->storage == nullptr) {
        delete a;
        throw std::bad_alloc();
    }
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(a->storage);
    a->block = static_cast<unsigned char*>(a->storage) + ((16 - start % 16) % 16);
    a->data = a->block + guard_bytes + options.offset;
    // The guards alone, so that a large result's pages are first touched by
    // the module that writes it.
    std::memset(a->block, guard_pattern, static_cast<std::size_t>(a->data - a->block));
    std::memset(a->data + a->bytes, guard_pattern,
                total - static_cast<std::size_t>(a->data - a->block) - a->bytes);
    if (fill) std::memset(a->data, fill_byte, a->bytes);
    poison_guards(a);
    ++live_count;
    return a;
}

// Raises "MATLAB:nomem" when a result of these extents would hold more
// bytes than the limit; checked before any object is made, since the error
// exit does not return.
void check_result_limit(mx_size ndim, const mx_size* dims, array_class cls)
{
    const std::size_t size = element_size(cls);
    std::size_t elements = 1;
    bool over = false;
    for (mx_size i = 0; i < ndim; ++i) {
        const std::size_t e = dims[i] > 0 ? static_cast<std::size_t>(dims[i]) : 0;
        if (e == 0) return;
        if (elements > SIZE_MAX / size / e) over = true;
        else elements *= e;
    }
    if (!over && elements * size <= result_limit) return;
    char message[160];
    if (over) {
        std::snprintf(message, sizeof message, "Out of memory: a result of more elements than a size_t counts.");
    } else {
        std::snprintf(message, sizeof message, "Out of memory: a result of %zu elements, %zu bytes, is over the limit of %zu bytes.",
                      elements, elements * size, result_limit);
    }
    if (error_exit == nullptr) throw std::bad_alloc();
    error_exit("MATLAB:nomem", message);
}

}  // namespace

array* create_array(const std::vector<mx_size>& dims, const array_options& options)
{
    return make_array(dims, options, true);
}

void destroy_array(array* a)
{
    if (a == nullptr) return;
    if (a->storage != nullptr) unpoison_storage(a);
    std::free(a->storage);
    delete a;
    --live_count;
}

array* double_array(const std::vector<mx_size>& dims, const std::vector<double>& values,
                    std::size_t offset)
{
    array_options options;
    options.offset = offset;
    array* a = create_array(dims, options);
    if (values.size() != a->held) {
        destroy_array(a);
        throw std::invalid_argument("value count does not match the dimensions");
    }
    if (!values.empty()) std::memcpy(a->data, values.data(), a->bytes);
    return a;
}

array* double_column(const std::vector<double>& values, std::size_t offset)
{
    return double_array({static_cast<mx_size>(values.size()), 1}, values, offset);
}

array* double_row(const std::vector<double>& values, std::size_t offset)
{
    return double_array({1, static_cast<mx_size>(values.size())}, values, offset);
}

array* int32_scalar(std::int32_t value)
{
    array_options options;
    options.cls = array_class::int32_integer;
    array* a = create_array({1, 1}, options);
    std::memcpy(a->data, &value, sizeof value);
    return a;
}

array* text_array(const std::string& text)
{
    array_options options;
    options.cls = array_class::char_text;
    array* a = create_array({text.empty() ? 0 : 1, static_cast<mx_size>(text.size())}, options);
    if (!text.empty()) std::memcpy(a->data, text.data(), text.size());
    return a;
}

mx_handle handle_of(const array* a) { return reinterpret_cast<mx_handle>(a); }
array* array_of(mx_handle h) { return reinterpret_cast<array*>(h); }
array_class class_of(const array* a) { return a->cls; }
bool is_complex(const array* a) { return a->complex; }
const std::vector<mx_size>& dims_of(const array* a) { return a->dims; }
std::size_t element_count(const array* a) { return a->held; }
void* data_of(array* a) { return a->data; }
const double* doubles_of(const array* a) { return reinterpret_cast<const double*>(a->data); }

std::vector<double> values_of(const array* a)
{
    std::vector<double> values(a->bytes / sizeof(double));
    if (!values.empty()) std::memcpy(values.data(), a->data, values.size() * sizeof(double));
    return values;
}

bool guards_intact(const array* a)
{
    if (a->block == nullptr) return true;  // borrowed data have no guards
    const unsigned char* front = a->block;
    const unsigned char* back = a->data + a->bytes;
    unpoison_storage(a);
    bool intact = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(a->data - a->block); ++i) {
        if (front[i] != guard_pattern) intact = false;
    }
    for (std::size_t i = 0; i < guard_bytes; ++i) {
        if (back[i] != guard_pattern) intact = false;
    }
    poison_guards(a);
    return intact;
}

void set_fill_byte(unsigned char byte) { fill_byte = byte; }
void set_result_limit(std::size_t bytes) { result_limit = bytes; }
std::size_t live_arrays() { return live_count; }

}  // namespace subhost

using subhost::array;
using subhost::array_class;
using subhost::array_of;

extern "C" {

const mx_size* MXGETDIMENSIONS730(const mx_handle* h) { return array_of(*h)->dims.data(); }

mx_size MXGETNUMBEROFDIMENSIONS730(const mx_handle* h)
{
    return static_cast<mx_size>(array_of(*h)->dims.size());
}

void MXCOPYPTRTOPTRARRAY730(const mx_size* const* source, mx_size* dest, const mx_size* count)
{
    for (mx_size i = 0; i < *count; ++i) dest[i] = (*source)[i];
}

mx_class MXCLASSIDFROMCLASSNAME(const char* name, mx_textlen name_len)
{
    const std::string text(name, static_cast<std::size_t>(name_len));
    if (text == "double") return static_cast<mx_class>(array_class::double_real);
    if (text == "single") return static_cast<mx_class>(array_class::single_real);
    if (text == "int32") return static_cast<mx_class>(array_class::int32_integer);
    if (text == "char") return static_cast<mx_class>(array_class::char_text);
    return static_cast<mx_class>(array_class::unknown);
}

mx_handle MXCREATENUMERICARRAY730(const mx_size* ndim, const mx_size* dims, const mx_class* class_id,
                                  const mx_int* complexity)
{
    subhost::array_options options;
    options.cls = static_cast<array_class>(*class_id);
    options.complex = *complexity != 0;
    if (subhost::result_limit != SIZE_MAX) subhost::check_result_limit(*ndim, dims, options.cls);
    // As a fast host makes a result: no zero fill, and on Linux huge pages
    // advised for a large one (as the native Octave binding does).
    array* a = subhost::make_array(std::vector<mx_size>(dims, dims + *ndim), options,
                                   subhost::fill_byte != 0);
    huge_pages::advise(a->data, a->bytes);
    if (subhost::creation_log != nullptr) subhost::creation_log->push_back(a);
    return subhost::handle_of(a);
}

double* MXGETPR(const mx_handle* h) { return reinterpret_cast<double*>(array_of(*h)->data); }

mx_int MXGETSTRING730(const mx_handle* h, char* field, const mx_size* max_chars, mx_textlen field_len)
{
    const array* a = array_of(*h);
    const mx_size room = std::min<mx_size>(*max_chars, field_len);
    const bool text = a->cls == array_class::char_text;
    const mx_size length = text ? static_cast<mx_size>(a->held) : 0;
    const mx_size copied = std::min(length, room);
    if (copied > 0) std::memcpy(field, a->data, static_cast<std::size_t>(copied));
    if (field_len > copied) std::memset(field + copied, ' ', static_cast<std::size_t>(field_len - copied));
    if (!text) return 1;
    for (mx_size i = copied; i < length; ++i) {
        if (a->data[i] != ' ') return 1;
    }
    return 0;
}

mx_int MXISDOUBLE(const mx_handle* h) { return array_of(*h)->cls == array_class::double_real; }
mx_int MXISINT32(const mx_handle* h) { return array_of(*h)->cls == array_class::int32_integer; }
mx_int MXISCHAR(const mx_handle* h) { return array_of(*h)->cls == array_class::char_text; }
mx_int MXISCOMPLEX(const mx_handle* h) { return array_of(*h)->complex; }
mx_int MXISSPARSE(const mx_handle* h) { return array_of(*h)->sparse; }

mx_int MXGETCLASSNAME(const mx_handle* h, char* field, mx_textlen field_len)
{
    const char* name = "unknown";
    switch (array_of(*h)->cls) {
    case array_class::double_real: name = "double"; break;
    case array_class::single_real: name = "single"; break;
    case array_class::int32_integer: name = "int32"; break;
    case array_class::char_text: name = "char"; break;
    case array_class::unknown: break;
    }
    const std::size_t length = std::strlen(name);
    const std::size_t count = field_len > 0 && static_cast<std::size_t>(field_len) < length
                                  ? static_cast<std::size_t>(field_len)
                                  : (field_len > 0 ? length : 0);
    std::memcpy(field, name, count);
    return static_cast<mx_int>(count);
}

}  // extern "C"
