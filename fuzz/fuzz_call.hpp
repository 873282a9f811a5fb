// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// What both harnesses share: turning fuzzer bytes into the input arrays of one
// call, and the checks that every call must pass, whichever module it goes to.
//
// Byte format, read front to back; bytes past the end read as 0, so every
// prefix of an input is an input too:
//   call:    count (mod 7 inputs), then each input, then the placement of the
//            result buffers that the harness hands to the kernels itself
//   input:   class, dimension count (mod 5), one byte per extent, placement,
//            data mode, then the elements
//   class:   mod 8: 0-3 double, 4 int32, 5 single, 6 char, 7 complex double
//   extent:  below 240 a small extent (mod 6); 240 and above one of the huge
//            extents, 2^31 and beyond (the array then holds at most 8 elements)
//   placement: mod 3: 0, 4 or 8 bytes past a 16-byte boundary
//   mode:    doubles: mod 4: values as read, a rising ramp, a falling ramp, or
//            an equally spaced grid; char: mod 4: "equi", "EQUI", " equi" or
//            raw characters first
//   element: one selector byte. doubles: below 24 a special value (NaN, the
//            infinities, the zeros, huge and tiny values), below 160 a small
//            multiple of 0.25, otherwise 8 raw bytes. int32: below 8 a
//            special value, below 128 a small integer, otherwise 4 raw bytes.

#include "host/array.hpp"
#include "host/loader.hpp"
#include "shared/rules/edges.hpp"
#include "tests/support/exact_doubles.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace blendfuzz {

class byte_reader {
public:
    byte_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    template <class T>
    T raw()
    {
        unsigned char bytes[sizeof(T)];
        for (unsigned char& b : bytes) b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

constexpr mx_size huge_extents[] = {
    mx_size{1} << 31,       (mx_size{1} << 31) + 1, mx_size{1} << 32, (mx_size{1} << 32) + 1,
    (mx_size{1} << 32) + 2, (mx_size{1} << 33) + 3, mx_size{1} << 62, std::numeric_limits<mx_size>::max(),
};

inline double special_double(std::uint8_t s)
{
    using blend::test::inf;
    using blend::test::nan;
    constexpr double max = std::numeric_limits<double>::max();
    constexpr double tiny = std::numeric_limits<double>::min();
    constexpr double denorm = std::numeric_limits<double>::denorm_min();
    constexpr double table[24] = {nan,   -nan,      inf,   -inf,  0.0,    -0.0,   max,       -max,
                                  tiny,  -tiny,     denorm, -denorm, 1e300, -1e300, 2147483648.0,
                                  -2147483648.0, 9007199254740992.0, 9223372036854775808.0,
                                  0.5,   1.0,       2.0,   3.0,   -1.0,   1e-300};
    return table[s];
}

inline double read_double(byte_reader& in)
{
    const std::uint8_t s = in.byte();
    if (s < 24) return special_double(s);
    if (s < 160) return (static_cast<int>(s) - 92) * 0.25;
    return in.raw<double>();
}

inline std::int32_t read_int32(byte_reader& in)
{
    constexpr std::int32_t table[8] = {0, 1, -1, 2, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max(), 1, 1};
    const std::uint8_t s = in.byte();
    if (s < 8) return table[s];
    if (s < 128) return static_cast<std::int32_t>(s) - 64;
    return in.raw<std::int32_t>();
}

// The elements an array of these extents claims, saturated far above any
// count that could be held.
inline std::size_t claimed_elements(const std::vector<mx_size>& dims)
{
    std::size_t product = 1;
    for (mx_size d : dims) {
        if (d == 0) return 0;
    }
    for (mx_size d : dims) {
        const auto e = static_cast<std::size_t>(d);
        product = product > (std::size_t{1} << 62) / e ? (std::size_t{1} << 62) : product * e;
    }
    return product;
}

inline subhost::array* read_array(byte_reader& in)
{
    using subhost::array_class;
    subhost::array_options options;
    const std::uint8_t cls = in.byte() % 8;
    options.cls = cls < 4   ? array_class::double_real
                  : cls == 4 ? array_class::int32_integer
                  : cls == 5 ? array_class::single_real
                  : cls == 6 ? array_class::char_text
                             : array_class::double_real;
    options.complex = cls == 7;

    std::vector<mx_size> dims(in.byte() % 5);
    bool huge = false;
    for (mx_size& d : dims) {
        const std::uint8_t e = in.byte();
        if (e < 240) {
            d = e % 6;
        } else {
            d = huge_extents[(e - 240) % 8];
            huge = true;
        }
    }
    if (huge) options.backed = static_cast<std::int64_t>(std::min<std::size_t>(claimed_elements(dims), 8));
    options.offset = 4 * static_cast<std::size_t>(in.byte() % 3);
    const std::uint8_t mode = in.byte() % 4;

    subhost::array* a = subhost::create_array(dims, options);
    const std::size_t count = subhost::element_count(a);
    void* data = subhost::data_of(a);
    switch (options.cls) {
    case array_class::double_real: {
        // Written through memcpy: the data may lie 4 bytes past a boundary.
        double previous = 0.0;
        const double start = mode == 3 ? read_double(in) : 0.0;
        const double step = mode == 3 ? read_double(in) : 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            double v;
            switch (mode) {
            case 1: v = i == 0 ? read_double(in) : previous + std::fabs(read_double(in)); break;
            case 2: v = i == 0 ? read_double(in) : previous - std::fabs(read_double(in)); break;
            case 3: v = start + static_cast<double>(i) * step; break;
            default: v = read_double(in); break;
            }
            previous = v;
            std::memcpy(static_cast<char*>(data) + i * sizeof v, &v, sizeof v);
        }
        break;
    }
    case array_class::single_real:
        for (std::size_t i = 0; i < count; ++i) {
            const float v = static_cast<float>(read_double(in));
            std::memcpy(static_cast<char*>(data) + i * sizeof v, &v, sizeof v);
        }
        break;
    case array_class::int32_integer:
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t v = read_int32(in);
            std::memcpy(static_cast<char*>(data) + i * sizeof v, &v, sizeof v);
        }
        break;
    case array_class::char_text: {
        static const char* const templates[] = {"equi", "EQUI", " equi", ""};
        const char* t = templates[mode];
        const std::size_t t_len = std::strlen(t);
        for (std::size_t i = 0; i < count; ++i) {
            char c;
            if (i < t_len) {
                c = t[i];
            } else {
                const std::uint8_t b = in.byte();
                c = b % 4 == 0 ? ' ' : static_cast<char>(b);
            }
            static_cast<char*>(data)[i] = c;
        }
        break;
    }
    case array_class::unknown: break;
    }
    return a;
}

// Arrays freed at the end of a scope.
struct owned_arrays {
    std::vector<subhost::array*> list;
    ~owned_arrays()
    {
        for (subhost::array* a : list) subhost::destroy_array(a);
    }
};

// The input arrays of one call, and the placement of the result buffers that
// a harness hands to the kernels.
struct decoded_call {
    std::vector<subhost::array*> inputs;
    std::size_t result_offset = 0;

    decoded_call(const std::uint8_t* data, std::size_t size)
    {
        byte_reader in(data, size);
        const int count = in.byte() % 7;
        for (int i = 0; i < count; ++i) inputs.push_back(read_array(in));
        result_offset = 4 * static_cast<std::size_t>(in.byte() % 3);
    }
    ~decoded_call()
    {
        for (subhost::array* a : inputs) subhost::destroy_array(a);
    }
    decoded_call(const decoded_call&) = delete;
    decoded_call& operator=(const decoded_call&) = delete;
};

// Element i of an array's data, read as T wherever the data lie.
template <class T>
T element(const subhost::array* a, std::size_t i)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(subhost::data_of(const_cast<subhost::array*>(a))) + i * sizeof v,
                sizeof v);
    return v;
}

using blend::test::same_double;

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "\nfuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline std::string dims_text(const std::vector<mx_size>& dims)
{
    std::string text;
    for (mx_size d : dims) text += (text.empty() ? "" : "x") + std::to_string(d);
    return text;
}

inline std::string hex(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// Every input's bytes before the call, so that a write into an input shows.
struct input_snapshot {
    std::vector<std::vector<unsigned char>> bytes;

    explicit input_snapshot(const std::vector<subhost::array*>& inputs)
    {
        for (subhost::array* a : inputs) {
            const std::size_t size = held_bytes(a);
            const auto* p = static_cast<const unsigned char*>(subhost::data_of(a));
            bytes.emplace_back(p, p + size);
        }
    }
    void check(const std::vector<subhost::array*>& inputs) const
    {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (!subhost::guards_intact(inputs[i])) fail("guard bytes of input " + std::to_string(i + 1) + " written");
            const auto* p = static_cast<const unsigned char*>(subhost::data_of(inputs[i]));
            if (!bytes[i].empty() && std::memcmp(p, bytes[i].data(), bytes[i].size()) != 0) {
                fail("input " + std::to_string(i + 1) + " changed");
            }
        }
    }
    static std::size_t held_bytes(const subhost::array* a)
    {
        switch (subhost::class_of(a)) {
        case subhost::array_class::char_text: return subhost::element_count(a);
        case subhost::array_class::single_real:
        case subhost::array_class::int32_integer: return 4 * subhost::element_count(a);
        default: return 8 * subhost::element_count(a);
        }
    }
};

// What a call must give: an error with one of the identifiers whose condition
// holds, or, when none holds, a result of exactly these dimensions.
struct expectation {
    std::vector<std::string> allowed_errors;
    std::vector<mx_size> result_dims;
};

// Calls the gateway once and checks what every call must satisfy: a result of
// the expected dimensions, or an allowed error that leaves no output and no
// array behind; no byte outside the result written. Returns the result (owned
// by the caller) or null after an error.
inline subhost::array* checked_call(const subhost::module& mod, const std::vector<subhost::array*>& inputs,
                                    const expectation& expected)
{
    const input_snapshot before(inputs);
    const std::size_t arrays_before = subhost::live_arrays();
    subhost::call_result r = mod.call(inputs);
    before.check(inputs);

    if (r.raised) {
        if (r.output != nullptr || r.arrays_created != 0) fail("error " + r.error_id + " after an output was made");
        if (subhost::live_arrays() != arrays_before) fail("error " + r.error_id + " left a host array");
        for (const std::string& id : expected.allowed_errors) {
            if (id == r.error_id) return nullptr;
        }
        std::string allowed;
        for (const std::string& id : expected.allowed_errors) allowed += " " + id;
        fail("error " + r.error_id + " (" + r.error_message + "), allowed:" + (allowed.empty() ? " none" : allowed));
    }
    if (!expected.allowed_errors.empty()) {
        fail("call succeeded, expected one of the errors starting with " + expected.allowed_errors.front());
    }
    if (r.output == nullptr) fail("no output and no error");
    if (r.arrays_created != 1 || subhost::live_arrays() != arrays_before + 1) fail("call made more than its result");
    if (!subhost::guards_intact(r.output)) fail("guard bytes around the result written");
    if (subhost::class_of(r.output) != subhost::array_class::double_real || subhost::is_complex(r.output)) {
        fail("result is not a real double array");
    }
    if (subhost::dims_of(r.output) != expected.result_dims) {
        fail("result is " + dims_text(subhost::dims_of(r.output)) + ", expected " + dims_text(expected.result_dims));
    }
    return r.output;
}

// A result buffer for a kernel called by the harness itself: placed like the
// decoded call asks, with guard doubles on both sides that must stay as they
// are, and filled with a pattern that no written value keeps by chance.
class guarded_buffer {
public:
    guarded_buffer(std::size_t count, std::size_t offset)
        : storage_((guard + count + guard) * sizeof(double) + 16 + offset), count_(count)
    {
        auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
        base = (base + 15) / 16 * 16 + offset;
        data_ = reinterpret_cast<unsigned char*>(base);
        std::memset(data_, pattern, (guard + count + guard) * sizeof(double));
    }
    double* values() { return reinterpret_cast<double*>(data_ + guard * sizeof(double)); }
    double value(std::size_t i) const
    {
        double v;
        std::memcpy(&v, data_ + (guard + i) * sizeof(double), sizeof v);
        return v;
    }
    bool guards_intact() const
    {
        for (std::size_t i = 0; i < guard * sizeof(double); ++i) {
            if (data_[i] != pattern || data_[(guard + count_) * sizeof(double) + i] != pattern) return false;
        }
        return true;
    }

private:
    static constexpr std::size_t guard = 4;
    static constexpr unsigned char pattern = 0x5A;
    std::vector<unsigned char> storage_;
    std::size_t count_;
    unsigned char* data_;
};

// Data of one array in storage order, as doubles, wherever it lies.
inline std::vector<double> doubles(const subhost::array* a, std::size_t count)
{
    std::vector<double> v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = element<double>(a, i);
    return v;
}

// Every value of `want` against what `got` reads from `source`, bit for bit
// (any NaN matches any NaN).
inline void compare(const std::string& where, const std::vector<double>& want,
                    double (*got)(const void*, std::size_t), const void* source)
{
    for (std::size_t i = 0; i < want.size(); ++i) {
        const double g = got(source, i);
        if (!same_double(g, want[i])) {
            fail(where + ": value " + std::to_string(i) + " is " + hex(g) + ", one-query rule gives " + hex(want[i]));
        }
    }
}

inline double array_value(const void* a, std::size_t i)
{
    return element<double>(static_cast<const subhost::array*>(a), i);
}
inline double buffer_value(const void* b, std::size_t i) { return static_cast<const guarded_buffer*>(b)->value(i); }

// A call that must succeed with exactly these dimensions and values.
inline void check_exact_call(const subhost::module& mod, const std::vector<subhost::array*>& inputs,
                             const std::vector<mx_size>& dims, const std::vector<double>& want,
                             const std::string& where)
{
    expectation e;
    e.result_dims = dims;
    subhost::array* out = checked_call(mod, inputs, e);
    compare(where, want, array_value, out);
    subhost::destroy_array(out);
}

// What the gateways check of an input, restated on the decoded arrays.
constexpr mx_size count_limit = mx_size{1} << 31;

inline bool is_real_double(const subhost::array* a)
{
    return subhost::class_of(a) == subhost::array_class::double_real && !subhost::is_complex(a);
}
inline bool is_vector(const std::vector<mx_size>& d)
{
    return d.size() == 2 && (d[0] <= 1 || d[1] <= 1);
}
inline bool has_huge_extent(const std::vector<mx_size>& d)
{
    for (mx_size e : d) {
        if (e >= count_limit) return true;
    }
    return false;
}

// Whether the module's edge check passes the n decoded edges x. Edges that
// strictly rise or strictly fall, all finite, must pass.
inline bool edges_pass(const std::vector<double>& x, std::int32_t n)
{
    bool rising = true, falling = true;
    for (std::int32_t i = 1; i < n; ++i) {
        rising = rising && std::isfinite(x[i]) && x[i] > x[i - 1];
        falling = falling && std::isfinite(x[i]) && x[i] < x[i - 1];
    }
    const bool passes = blend::edges_monotonic(x.data(), n);
    if ((rising || falling) && std::isfinite(x[0]) && !passes) fail("edge check refuses monotonic edges");
    return passes;
}

// What LLVMFuzzerInitialize does in both harnesses: result elements that a
// module never writes keep the fill pattern, and the module is loaded once.
inline int initialize(const subhost::module& (*module)())
{
    subhost::set_fill_byte(0x5A);
    module();
    return 0;
}

// One fuzzed call, whichever module, for LLVMFuzzerTestOneInput: the bytes
// decoded into a call, the gateway's answer held to expect(); after a
// refusal the module must still answer check_fixed_call's valid call, and
// otherwise its result must be gateway_rule's, and check_kernels calls every
// kernel path directly, with results placed at the decoded offset.
template <class Call, class Expect, class Rule, class Fixed, class Kernels>
int fuzz_one_call(const std::uint8_t* data, std::size_t size, const subhost::module& module,
                  Expect expect, Rule gateway_rule, Fixed check_fixed_call, Kernels check_kernels)
{
    const decoded_call call(data, size);
    Call c;
    const expectation e = expect(call.inputs, c);
    subhost::array* out = checked_call(module, call.inputs, e);
    if (out == nullptr) {
        check_fixed_call();
        return 0;
    }
    compare("gateway", gateway_rule(c), array_value, out);
    subhost::destroy_array(out);
    check_kernels(c, call.result_offset);
    return 0;
}

}  // namespace blendfuzz
