// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The error exit leaves a gateway by longjmp, skipping whatever the frames it
// crosses would have released. A refused call must therefore leave nothing
// behind: no host array (live_arrays) and no heap block. Under LeakSanitizer
// the leak check after thousands of refusals proves the second; in a plain
// build with glibc the heap in use must not grow across them (no other C
// library here counts every block: wine's _heapwalk misses small ones, so on
// Windows only the arrays are counted). Afterwards the module still
// gives exact results. On Windows x64 longjmp unwinds the frames it crosses
// (the module's and the host's DLLs) through structured exception handling;
// valid calls between refusals show that each call starts afresh.

#include "host_fixture.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define BLEND_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLEND_LEAK_CHECK 1
#endif
#endif
#if defined(BLEND_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using blend::test::inputs;
using blend::test::module_path;
using blend::test::result;
using subhost::array;

array* unbacked(std::vector<mx_size> dims)
{
    subhost::array_options options;
    options.backed = 4;
    return subhost::create_array(dims, options);
}

array* of_class(subhost::array_class cls, std::vector<mx_size> dims, bool complex = false)
{
    subhost::array_options options;
    options.cls = cls;
    options.complex = complex;
    return subhost::create_array(dims, options);
}

struct refusal {
    const char* name;
    const char* module;
    void (*build)(inputs&);
    const char* id;
};

constexpr refusal refusals[] = {
    // colblend
    {"two inputs", "colblend",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_column({1, 2})); },
     "MATLAB:colblend:nargin"},
    {"complex edges", "colblend",
     [](inputs& in) {
         in.add(of_class(subhost::array_class::double_real, {1, 2}, true))
             .add(subhost::double_column({1, 2}))
             .add(subhost::double_row({0.5}));
     },
     "MATLAB:colblend:inputType"},
    {"single table", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(of_class(subhost::array_class::single_real, {2, 1}))
             .add(subhost::double_row({0.5}));
     },
     "MATLAB:colblend:inputType"},
    {"one edge", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0})).add(subhost::double_column({1})).add(subhost::double_row({0.5}));
     },
     "MATLAB:colblend:edgeShape"},
    {"four-dimensional table", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_array({2, 1, 1, 2}, {1, 2, 3, 4}))
             .add(subhost::double_row({0.5}));
     },
     "MATLAB:colblend:tableShape"},
    {"query matrix", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_column({1, 2}))
             .add(subhost::double_array({2, 2}, {0, 1, 2, 3}));
     },
     "MATLAB:colblend:queryShape"},
    {"double method", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_column({1, 2}))
             .add(subhost::double_row({0.5}))
             .add(subhost::double_row({1}));
     },
     "MATLAB:colblend:methodType"},
    {"2^31 queries", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_column({1, 2}))
             .add(unbacked({1, mx_size{1} << 31}));
     },
     "MATLAB:colblend:tooLarge"},
    {"edges rise then fall", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 0.5, 2}))
             .add(subhost::double_column({1, 2, 3, 4}))
             .add(subhost::double_row({0.5}))
             .add(subhost::int32_scalar(1));
     },
     "MATLAB:colblend:monotonicity"},
    // vecblend
    {"two inputs", "vecblend",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({1, 2})); },
     "MATLAB:vecblend:nargin"},
    {"int32 queries", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_row({1, 2}))
             .add(subhost::int32_scalar(1));
     },
     "MATLAB:vecblend:inputType"},
    {"edge matrix", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_array({2, 2}, {0, 1, 2, 3}))
             .add(subhost::double_row({1, 2, 3, 4}))
             .add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:edgeShape"},
    {"values in a matrix", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_array({2, 2}, {1, 2, 3, 4}))
             .add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueShape"},
    {"fewer values than edges", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2})).add(subhost::double_row({1, 2})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueCount"},
    {"int32 method", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_row({1, 2}))
             .add(subhost::double_row({0.5}))
             .add(subhost::int32_scalar(1));
     },
     "MATLAB:vecblend:methodType"},
    {"2^32 + 1 queries", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_row({1, 2}))
             .add(unbacked({(mx_size{1} << 32) + 1, 1}));
     },
     "MATLAB:vecblend:tooLarge"},
    {"repeated first edge", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({1, 1, 2}))
             .add(subhost::double_row({1, 2, 3}))
             .add(subhost::double_row({0.5}))
             .add(subhost::text_array("equi"));
     },
     "MATLAB:colblend:monotonicity"},
};

// One valid call per module with its exact expected values.
struct valid_call {
    const char* module;
    void (*build)(inputs&);
    std::vector<double> expected;
};

const valid_call valid_calls[] = {
    {"colblend",
     [](inputs& in) {
         // y(i, c) = 10c + i^2 at the edges 0..3.
         in.add(subhost::double_row({0, 1, 2, 3}))
             .add(subhost::double_array({4, 3}, {11, 14, 19, 26, 21, 24, 29, 36, 31, 34, 39, 46}))
             .add(subhost::double_row({-0.5, 1.25, 3.5}))
             .add(subhost::int32_scalar(1));
     },
     {9.5, 15.25, 29.5, 19.5, 25.25, 39.5, 29.5, 35.25, 49.5}},
    {"vecblend",
     [](inputs& in) {
         // Unequally spaced edges: the uniform grid puts 2.0 in segment 3.
         in.add(subhost::double_row({0, 1, 5, 6}))
             .add(subhost::double_row({0, 10, 30, 60}))
             .add(subhost::double_row({2.0, 0.5, -1.0, 2.0}))
             .add(subhost::text_array("equi"));
     },
     {-60.0, 5.0, -10.0, -60.0}},
    {"vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 5, 6}))
             .add(subhost::double_row({0, 10, 30, 60}))
             .add(subhost::double_row({2.0, 0.5, -1.0}));
     },
     {15.0, 5.0, -10.0}},
};

constexpr int refused_calls = 10000;

// Bytes of heap in use, where the C library counts them; 0 elsewhere.
std::size_t heap_in_use()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    return mallinfo2().uordblks;
#elif defined(__GLIBC__)
    // Before glibc 2.33 (Debian 11): the int counters, ample for this test's
    // heap.
    return static_cast<unsigned>(mallinfo().uordblks);
#else
    return 0;
#endif
}

std::vector<const refusal*> refusals_of(const std::string& name)
{
    std::vector<const refusal*> cases;
    for (const refusal& r : refusals) {
        if (name == r.module) cases.push_back(&r);
    }
    return cases;
}

void expect_valid_call(const subhost::module& mod, const valid_call& v)
{
    inputs in;
    v.build(in);
    result r(mod.call(in.list()));
    ASSERT_FALSE(r.r.raised) << v.module << ": " << r.r.error_id;
    const std::vector<double> got = subhost::values_of(r.r.output);
    ASSERT_EQ(got.size(), v.expected.size()) << v.module;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (blend::test::bits_of(got[i]) != blend::test::bits_of(v.expected[i])) {
            ADD_FAILURE() << v.module << " value " << i << ": "
                          << [&] {
                                 char text[80];
                                 std::snprintf(text, sizeof text, "got %a, want %a", got[i],
                                               v.expected[i]);
                                 return std::string(text);
                             }();
        }
    }
}

class ErrorPath : public ::testing::TestWithParam<const char*> {};

TEST_P(ErrorPath, RefusalsLeaveNothingBehind)
{
    const std::string name = GetParam();
    const subhost::module mod(module_path(name));

    // The arguments of every refusal are built once; the loop then makes only
    // the calls, so that anything the heap gains in it is the calls' doing.
    const std::vector<const refusal*> cases = refusals_of(name);
    ASSERT_FALSE(cases.empty());
    std::vector<inputs> arguments(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i]->build(arguments[i]);

    const std::size_t arrays_before = subhost::live_arrays();
    std::vector<int> wrong(cases.size(), 0);
    auto refuse = [&](int call) {
        const std::size_t c = static_cast<std::size_t>(call) % cases.size();
        subhost::call_result r = mod.call(arguments[c].list());
        if (!r.raised || r.arrays_created != 0 || r.error_id != cases[c]->id) ++wrong[c];
        subhost::destroy_array(r.output);
    };

    // A first round lets the host's error texts reach their final capacity.
    for (int call = 0; call < 100; ++call) refuse(call);
    const std::size_t heap_before = heap_in_use();
    for (int call = 0; call < refused_calls; ++call) refuse(call);
    const std::size_t heap_after = heap_in_use();

    for (std::size_t c = 0; c < cases.size(); ++c) {
        EXPECT_EQ(wrong[c], 0) << cases[c]->name << ": not refused with " << cases[c]->id;
    }
    EXPECT_EQ(subhost::live_arrays(), arrays_before);
    EXPECT_EQ(heap_after, heap_before) << "heap in use grew across " << refused_calls << " refusals";

    for (const valid_call& v : valid_calls) {
        if (name == v.module) {
            for (int call = 0; call < 3; ++call) expect_valid_call(mod, v);
        }
    }
    EXPECT_EQ(subhost::live_arrays(), arrays_before);

#if defined(BLEND_LEAK_CHECK)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks";
#endif
}

// Every refusal, each followed by every valid call of the module, round after
// round: a call after an error exit finds the stack, the saved registers and
// the module as a first call would.
TEST_P(ErrorPath, ValidCallsBetweenRefusals)
{
    const std::string name = GetParam();
    const subhost::module mod(module_path(name));
    const std::vector<const refusal*> cases = refusals_of(name);
    ASSERT_FALSE(cases.empty());
    const std::size_t arrays_before = subhost::live_arrays();
    for (int round = 0; round < 100 && !HasFailure(); ++round) {
        const refusal& c = *cases[static_cast<std::size_t>(round) % cases.size()];
        {
            inputs in;
            c.build(in);
            const result r(mod.call(in.list()));
            EXPECT_TRUE(r.r.raised && r.r.error_id == c.id)
                << c.name << " (round " << round << "): not refused with " << c.id;
        }
        for (const valid_call& v : valid_calls) {
            if (name == v.module) expect_valid_call(mod, v);
        }
    }
    EXPECT_EQ(subhost::live_arrays(), arrays_before);
}

INSTANTIATE_TEST_SUITE_P(Modules, ErrorPath, ::testing::Values("colblend", "vecblend"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
