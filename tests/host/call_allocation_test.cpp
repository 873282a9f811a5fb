// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// A call allocates nothing but its result: the gateways work in module-wide
// storage and in the host's arrays. The allocations made during a call are
// counted process-wide and compared with those of the same call into a probe
// module that only creates a result, so what the loader and the host's array
// creation cost cancels out.

#include "counting_allocator.hpp"
#include "host_fixture.hpp"

#include <string>

namespace {

using blend::test::inputs;
using blend::test::module_path;
using subhost::array;

// Allocations made during one call into mod, the result freed afterwards.
std::size_t allocations_of(const subhost::module& mod, const inputs& in)
{
    blend::test::start_counting();
    subhost::call_result r = mod.call(in.list());
    const std::size_t count = blend::test::stop_counting();
    EXPECT_FALSE(r.raised) << r.error_id;
    subhost::destroy_array(r.output);
    return count;
}

TEST(CallAllocation, CounterSeesWhatAModuleAllocates)
{
    const subhost::module probe(module_path("alloc_probe"));
    inputs none, three;
    none.add(subhost::int32_scalar(0));
    three.add(subhost::int32_scalar(3));
    allocations_of(probe, none);
    const std::size_t host_only = allocations_of(probe, none);
    EXPECT_GT(host_only, 0u) << "the host's array creation was not counted";
    EXPECT_EQ(allocations_of(probe, three), host_only + 3);
}

array* table(std::vector<mx_size> dims)
{
    std::size_t count = 1;
    for (mx_size d : dims) count *= static_cast<std::size_t>(d);
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = 0.25 * static_cast<double>(i);
    return subhost::double_array(dims, values);
}

struct counted_call {
    const char* name;
    const char* module;
    void (*build)(inputs&);
};

constexpr counted_call calls[] = {
    // colblend
    {"uniform grid, 2-D table", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2, 3}))
             .add(table({4, 3}))
             .add(subhost::double_column({-1, 0.5, 2.5, 9}))
             .add(subhost::int32_scalar(1));
     }},
    {"search, 3-D table", "colblend",
     [](inputs& in) {
         in.add(subhost::double_column({3, 2, 1, 0}))
             .add(table({4, 2, 3}))
             .add(subhost::double_row({-1, 0.5, 2.5, 9, 1}))
             .add(subhost::int32_scalar(0));
     }},
    {"three inputs", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 5})).add(table({3, 1})).add(subhost::double_row({4}));
     }},
    {"no queries", "colblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1})).add(table({2, 2})).add(table({0, 0}));
     }},
    // vecblend
    {"uniform grid, pairs and a trailing query", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2, 3}))
             .add(subhost::double_row({1, 4, 9, 16}))
             .add(subhost::double_column({-1, 0.5, 2.5, 9, 1, 2, 3}, 8))
             .add(subhost::text_array("equi"));
     }},
    {"search, query matrix", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_column({3, 2, 1, 0})).add(subhost::double_row({1, 4, 9, 16})).add(table({3, 4}));
     }},
    {"three-dimensional queries", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2})).add(subhost::double_row({1, 4, 9})).add(table({2, 2, 3}));
     }},
    {"no queries", "vecblend",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1}))
             .add(subhost::double_row({1, 2}))
             .add(table({0, 0}))
             .add(subhost::text_array("equi"));
     }},
};

void PrintTo(const counted_call& c, std::ostream* os) { *os << c.module << ", " << c.name; }

class CallAllocation : public ::testing::TestWithParam<counted_call> {};

TEST_P(CallAllocation, GatewayAllocatesNothing)
{
    const counted_call& c = GetParam();
    const subhost::module mod(module_path(c.module));
    const subhost::module probe(module_path("alloc_probe"));
    inputs in;
    c.build(in);

    // First calls may set up what a module keeps for its lifetime.
    allocations_of(mod, in);
    allocations_of(probe, in);
    const std::size_t host_only = allocations_of(probe, in);
    EXPECT_EQ(allocations_of(mod, in), host_only) << c.module << ", " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Calls, CallAllocation, ::testing::ValuesIn(calls),
                         [](const auto& info) {
                             std::string name = std::string(info.param.module) + "_" + info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
