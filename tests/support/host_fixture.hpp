// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Helpers for tests that call a module through the substitute host's loader.

#include "host/array.hpp"
#include "host/loader.hpp"
#include "guarded_pages.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace blend::test {

inline std::string module_path(const std::string& name)
{
    return subhost::module_file(BLEND_MODULE_DIR, name);
}

// Owns the input arrays of a call, so that each test reads as the call it
// makes.
class inputs {
public:
    inputs() = default;
    inputs(const inputs&) = delete;
    inputs& operator=(const inputs&) = delete;
    ~inputs()
    {
        for (subhost::array* a : arrays_) subhost::destroy_array(a);
    }
    inputs& add(subhost::array* a)
    {
        arrays_.push_back(a);
        return *this;
    }
    const std::vector<subhost::array*>& list() const { return arrays_; }

private:
    std::vector<subhost::array*> arrays_;
};

// A call's result, freed at the end of the test.
struct result {
    subhost::call_result r;
    explicit result(subhost::call_result c) : r(std::move(c)) {}
    result(const result&) = delete;
    result& operator=(const result&) = delete;
    ~result() { subhost::destroy_array(r.output); }
    const subhost::array* operator->() const { return r.output; }
};

// Calls whose edge vector (and value table) ends where readable memory
// ends, so that a read of x(n+1) on the module's path stops the test; every
// result is `value`.
struct page_end_case {
    const char* name;
    std::vector<double> x;
    std::size_t queries;
    double value;
};

inline std::vector<page_end_case> page_end_cases()
{
    std::vector<double> seven, long_edges;
    for (int i = 1; i <= 7; ++i) seven.push_back(i);
    for (int i = 0; i < 50; ++i) long_edges.push_back(i / 49.0);
    for (int i = 2; i <= 1000; ++i) long_edges.push_back(i);
    return {{"(1:7, 1:7, 10*ones(1,8))", seven, 8, 10},
            {"x = [linspace(0,1,50), 2:1000]; (x, x, 5000*ones(1,4000))", long_edges, 4000, 5000}};
}

// An input array over doubles that the caller keeps alive, e.g. those of a
// doubles_at_page_end.
inline subhost::array* borrowed_doubles(const std::vector<mx_size>& dims, const double* data)
{
    subhost::array_options options;
    options.borrowed = data;
    return subhost::create_array(dims, options);
}

// "3-by-715827882", for naming the rows of a table of dimensions.
inline std::string dims_text(const std::vector<mx_size>& dims)
{
    std::string text;
    for (mx_size d : dims) text += (text.empty() ? "" : "-by-") + std::to_string(d);
    return text;
}

inline std::uint64_t bits_of(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace blend::test
