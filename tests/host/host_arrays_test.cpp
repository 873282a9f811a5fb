// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

// The substitute host's guard bytes around every array's data: a write past
// either end shows in guards_intact(), and under AddressSanitizer a read
// there stops the run where it happens, for every placement of the data and
// for arrays that hold fewer elements than they claim; and its text read
// stays inside the field it is given.

#include "host/array.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HOST_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_TEST_ASAN 1
#endif
#endif

namespace {

struct guarded_case {
    const char* name;
    subhost::array_class cls;
    std::vector<mx_size> dims;
    std::size_t offset;
    std::int64_t backed;  // -1: every element
};

const guarded_case guarded[] = {
    {"double row", subhost::array_class::double_real, {1, 5}, 0, -1},
    {"double row 4 bytes off", subhost::array_class::double_real, {1, 5}, 4, -1},
    {"double row 8 bytes off", subhost::array_class::double_real, {1, 5}, 8, -1},
    {"double row 12 bytes off", subhost::array_class::double_real, {1, 5}, 12, -1},
    {"double scalar", subhost::array_class::double_real, {1, 1}, 0, -1},
    {"2^31 claimed, 3 held", subhost::array_class::double_real, {1, mx_size{1} << 31}, 0, 3},
    {"int32 of 3", subhost::array_class::int32_integer, {3, 1}, 0, -1},
    {"text of 5", subhost::array_class::char_text, {1, 5}, 0, -1},
};

std::size_t element_bytes(subhost::array_class cls)
{
    switch (cls) {
    case subhost::array_class::int32_integer: return 4;
    case subhost::array_class::char_text: return 1;
    default: return 8;
    }
}

subhost::array* make(const guarded_case& c)
{
    subhost::array_options options;
    options.cls = c.cls;
    options.offset = c.offset;
    options.backed = c.backed;
    return subhost::create_array(c.dims, options);
}

// A text read into a field shorter than the characters asked for: the
// field's length bounds the copy ("abcd"), the bytes after the field keep
// what they held, and the status says the text did not fit.
TEST(HostArrays, TextReadWritesNoMoreThanTheField)
{
    subhost::array* a = subhost::text_array("abcdefghijkl");
    const mx_handle h = subhost::handle_of(a);
    char memory[12];
    std::memset(memory, '#', sizeof memory);
    const mx_size asked = 8;
    EXPECT_EQ(MXGETSTRING730(&h, memory, &asked, 4), 1);
    EXPECT_EQ(std::string(memory, 4), "abcd");
    EXPECT_EQ(std::string(memory + 4, 8), std::string(8, '#'));
    subhost::destroy_array(a);
}

#if !defined(HOST_TEST_ASAN)
TEST(HostArrays, WritesPastEitherEndShowInTheGuards)
{
    for (const guarded_case& c : guarded) {
        for (bool after : {false, true}) {
            subhost::array* a = make(c);
            auto* data = static_cast<unsigned char*>(subhost::data_of(a));
            EXPECT_TRUE(subhost::guards_intact(a)) << c.name;
            const std::size_t bytes = subhost::element_count(a) * element_bytes(c.cls);
            data[after ? bytes : static_cast<std::size_t>(0) - 1] ^= 1;
            EXPECT_FALSE(subhost::guards_intact(a)) << c.name << (after ? ", after" : ", before");
            subhost::destroy_array(a);
        }
    }
}
#else
// One element read just outside the data, as a kernel would read it (by
// bytes, since data 4 bytes off a boundary are no aligned doubles).
template <class T>
T read_outside(subhost::array* a, bool after)
{
    const auto* data = static_cast<const unsigned char*>(subhost::data_of(a));
    const unsigned char* at = after ? data + subhost::element_count(a) * sizeof(T) : data - sizeof(T);
    T value;
    std::memcpy(&value, at, sizeof value);
    volatile T sink = value;
    return sink;
}

TEST(HostArrays, ReadsPastEitherEndStopTheSanitizer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const guarded_case& c : guarded) {
        for (bool after : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (after ? ", after" : ", before"));
            subhost::array* a = make(c);
            // The data themselves read freely, and the guards stay whole.
            if (subhost::element_count(a) > 0) {
                std::vector<unsigned char> copy(subhost::element_count(a) * element_bytes(c.cls));
                std::memcpy(copy.data(), subhost::data_of(a), copy.size());
            }
            EXPECT_TRUE(subhost::guards_intact(a));
            switch (c.cls) {
            case subhost::array_class::int32_integer:
                EXPECT_DEATH(read_outside<std::int32_t>(a, after), "use-after-poison");
                break;
            case subhost::array_class::char_text:
                EXPECT_DEATH(read_outside<char>(a, after), "use-after-poison");
                break;
            default: EXPECT_DEATH(read_outside<double>(a, after), "use-after-poison"); break;
            }
            subhost::destroy_array(a);
        }
    }
}
#endif

}  // namespace
